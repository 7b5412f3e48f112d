// The play scene, headless: a frame of logic and physics at level 40 with the bot flying, and a
// frame with a thousand falling objects alive.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "engine/runtime/SceneManager.h"
#include "game/manager/GameManager.h"
#include "game/gameplay/Autoplay.h"
#include "game/gameplay/CustomGravity.h"
#include "game/gameplay/FollowUV.h"
#include "game/gameplay/PlayManager.h"
#include "game/scenes/GameTemplates.h"

using namespace engine;

namespace {
// The game booted to the main menu and into "Game" at a difficulty, adverts off.
std::unique_ptr<GameApp> BootToGame(GameMode mode) {
  Log::SetStderr(false);
  Options o;
  o.headless = true;
  o.seed = 11;
  o.seedGiven = true;
  auto app = std::make_unique<GameApp>(o);
  std::string error;
  if (!app->Init(error)) return nullptr;
  for (int i = 0; i < 600 && SceneManager::Current().activeSceneName() != "MainMenu"; ++i) app->Frame();
  app->Frame();
  app->Frame();
  GameManager* gm = GameManager::Instance();
  if (gm && gm->Buyables().empty()) gm->buyables = GameTemplates::ShipCatalogue();
  if (GameManager::gamePreferences) GameManager::gamePreferences->withAds = false;
  GameManager::gameMode = mode;
  SceneManager::Current().LoadSceneAsync("Game");
  for (int i = 0; i < 10 && SceneManager::Current().activeSceneName() != "Game"; ++i) app->Frame();
  return app;
}

void RunUntilPlay(GameApp& app) {
  for (int i = 0; i < 60 * 20 && GameManager::gameState != GameState::Play; ++i) app.Frame();
}

// As the game stands at level 40: the shortest meteor pause, the fastest stars.
void SetLevel40(PlayManager& pm) {
  pm.level = 40;
  pm.meteorSpawnTime = 0.5f - 0.00001f;
  if (GameObject* s = pm.starsFront.get()) s->GetComponent<FollowUV>()->speedFrontStars = 0.21f;
  if (GameObject* s = pm.starsBack.get()) s->GetComponent<FollowUV>()->speedBackStars = 0.21f;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}
}  // namespace

// One frame of play at level 40 on Hard with the bot: the frame's logic, physics and routines.
static void BM_PlayFrameLevel40Autoplay(benchmark::State& state) {
  auto app = BootToGame(GameMode::Hard);
  if (!app) {
    state.SkipWithError("the game did not start");
    return;
  }
  RunUntilPlay(*app);
  PlayManager& pm = PlayManager::Instance();
  SetLevel40(pm);
  Autoplay::SetEnabled(true);
  std::vector<double> micros;
  int games = 1;
  for (auto _ : state) {
    if (GameManager::gameState != GameState::Play) {
      // A hit: a new game, brought back to level 40 once it plays; none of this is timed.
      for (int i = 0; i < 160 && GameManager::gameState == GameState::GameOver; ++i) app->Frame();
      if (GameManager::gameState == GameState::GameOver) pm.RestartGame();
      RunUntilPlay(*app);
      SetLevel40(pm);
      ++games;
    }
    auto t0 = std::chrono::steady_clock::now();
    app->Frame();
    auto t1 = std::chrono::steady_clock::now();
    double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
    micros.push_back(us);
    state.SetIterationTime(us / 1e6);
  }
  Autoplay::SetEnabled(false);
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["games"] = games;
}
BENCHMARK(BM_PlayFrameLevel40Autoplay)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

// One frame with 1,000 live meteors and weeners (held still in the air, apart from each other).
static void BM_FrameWith1000Spawned(benchmark::State& state) {
  auto app = BootToGame(GameMode::Easy);
  if (!app) {
    state.SkipWithError("the game did not start");
    return;
  }
  RunUntilPlay(*app);
  PlayManager& pm = PlayManager::Instance();
  pm.ObjectsToSpawn.clear();  // only ours fall
  for (int i = 0; i < 1000; ++i) {
    const Template& t = i % 4 == 0 ? GameTemplates::Weener() : GameTemplates::Meteor();
    Vector3 p(-9.0f + 2.0f * static_cast<float>(i % 10), -9.0f + 2.0f * static_cast<float>((i / 10) % 10),
              32.0f + 2.0f * static_cast<float>(i / 100));
    GameObject* go = t.Instantiate(p, IdentityRotation());
    go->GetComponent<CustomGravity>()->gravityScale = 0.0f;
  }
  app->Frame();
  std::vector<double> micros;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    app->Frame();
    auto t1 = std::chrono::steady_clock::now();
    double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
    micros.push_back(us);
    state.SetIterationTime(us / 1e6);
  }
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["live"] = static_cast<double>(FindObjectsOfType<Spawnable>().size());
}
BENCHMARK(BM_FrameWith1000Spawned)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
