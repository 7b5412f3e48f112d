// The game in a real window, measured the way ../shared-style floor programs measure a window:
// the time to the first frame from the start of main, the frame rate, the CPU a frame costs
// (every thread, user and system) and the peak resident memory. It runs the program itself
// (GameApp with its window, pacing, sound and store) and drives it through the menus with a
// script, so what it measures is what a player's machine does.
//
//   ufocat_window_bench W H SECONDS SCENE [uncapped]     SCENE: menu, shop, settings, play
//
// "play" is a game on Hard brought to level 20 and kept busy: besides the game's own weeners it
// holds 24 meteors with their trails, six more weeners and a catch burst every second, all
// drifting down the view without bodies, so the ship is never hit while it is measured.
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/runtime/Transform.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "game/assets/EffectVisuals.h"
#include "game/assets/MeteorVisuals.h"
#include "game/assets/WeenerVisuals.h"
#include "game/manager/GameManager.h"
#include "game/gameplay/PlayManager.h"

using namespace engine;

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double CpuMs() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

const double gStart = NowMs();

// Falls down the view at its own speed and comes back in at the top.
class Drift : public Behaviour {
 public:
  float speed = 4.0f;
  void Update() override {
    Vector3 p = transform().position();
    p.y -= speed * Time::deltaTime();
    if (p.y < -17.0f) p.y += 34.0f;
    transform().SetPosition(p);
  }
};

class Burster : public Behaviour {
 public:
  float next = 0.0f;
  int count = 0;
  void Update() override {
    if (Time::time() < next) return;
    next = Time::time() + 1.0f;
    GameObject* burst = GameObject::Create("Catch(Bench)");
    burst->transform().SetPosition({-3.0f + 1.5f * static_cast<float>(count++ % 5), -4.0f, 25.0f});
    EffectVisuals::AddPickup(*burst);
    Destroy(burst, 1.5f);
  }
};

void AddPlayLoad() {
  for (int i = 0; i < 24; ++i) {
    GameObject* m = GameObject::Create("Meteor(Bench)");
    m->transform().SetPosition({-7.0f + 0.6f * static_cast<float>(i), 15.0f - 1.3f * static_cast<float>(i), 25.0f});
    MeteorVisuals::Add(*m);
    m->AddComponent<Drift>()->speed = 3.0f + 0.25f * static_cast<float>(i % 7);
  }
  for (int i = 0; i < 6; ++i) {
    GameObject* w = GameObject::Create("Weener(Bench)");
    w->transform().SetPosition({6.0f - 2.2f * static_cast<float>(i), 12.0f - 5.0f * static_cast<float>(i), 25.0f});
    WeenerVisuals::Add(*w);
    w->AddComponent<Drift>()->speed = 2.0f;
  }
  GameObject::Create("Bursts(Bench)")->AddComponent<Burster>();
  if (PlayManager* pm = FindObjectOfType<PlayManager>()) {
    // The next whole second is a level-up on Hard: level 20, its label and star speeds.
    pm->level = 19;
    pm->gameRunningInSeconds = 1;
    // The game's own meteors would end the game; the bench's ones stand in for them.
    pm->meteorSpawnTime = 1e6f;
  }
}

// The game's own meteors (they have bodies and can hit the ship) go at once.
void RemoveGameMeteors() {
  for (GameObject* go : World::Current().objects()) {
    if (go && go->tag() == "meteor_tag" && go->name() == "Meteor(Clone)") Destroy(go);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: ufocat_window_bench W H SECONDS SCENE [uncapped]   SCENE: menu, shop, settings, play\n");
    return 2;
  }
  const int width = atoi(argv[1]), height = atoi(argv[2]);
  const double seconds = atof(argv[3]);
  const std::string scene = argv[4];
  [[maybe_unused]] const bool uncapped = argc > 5 && std::strcmp(argv[5], "uncapped") == 0;

  char dir[] = "/tmp/ufocat-window-bench-XXXXXX";
  if (!mkdtemp(dir)) return 2;
  std::string script = std::string(dir) + "/bench.script";
  {
    std::ofstream s(script);
    s << "wait-scene MainMenu\n";
    if (scene == "shop") s << "wait 0.5\nclick btnShop\nwait-scene Buyables\n";
    if (scene == "settings") s << "wait 0.5\nclick btnSettings\nwait-scene Settings\n";
    if (scene == "play") s << "wait 0.5\nclick btnHard\nwait-state Play\nautoplay on\n";
  }
  const char* target = scene == "shop" ? "Buyables" : scene == "settings" ? "Settings" : scene == "play" ? "Game" : "MainMenu";

  std::vector<std::string> args = {"ufocat", "--seed", "7", "--screen", std::to_string(width) + "x" + std::to_string(height),
                                   "--data-dir", dir, "--script", script};
#ifdef UFOCAT_BENCH_PACING
  if (uncapped) args.insert(args.end(), {"--vsync", "off", "--max-fps", "0"});
#endif
  std::vector<const char*> argvv;
  for (const std::string& a : args) argvv.push_back(a.c_str());
  std::string error;
  auto options = ParseCommandLine(static_cast<int>(argvv.size()), argvv.data(), error);
  if (!options) {
    fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  Log::SetStderr(false);
  GameApp app(*options);
  if (!app.Init(error)) {
    fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }

  double firstFrame = 0.0, menuReady = -1.0, settleUntil = -1.0, measureFrom = -1.0, cpuFrom = 0.0;
  long frames = 0, measureFrames = 0;
  bool loaded = false, left = false;
  while (!app.ended()) {
    app.Frame();
    ++frames;
    const double now = NowMs();
    if (frames == 1) firstFrame = now - gStart;
    const std::string& active = SceneManager::Current().activeSceneName();
    if (menuReady < 0.0 && active == "MainMenu") menuReady = now - gStart - firstFrame;
    if (scene == "play" && active == "Game") RemoveGameMeteors();
    if (!loaded && active == target && (scene != "play" || GameManager::gameState == GameState::Play)) {
      loaded = true;
      if (scene == "play") AddPlayLoad();
      settleUntil = now + 1500.0;
    }
    if (loaded && measureFrom < 0.0 && now >= settleUntil) {
      measureFrom = now;
      cpuFrom = CpuMs();
      measureFrames = frames;
    }
    if (measureFrom >= 0.0) {
      if (active != target || (scene == "play" && GameManager::gameState != GameState::Play)) left = true;
      if (now - measureFrom >= seconds * 1e3) break;
    }
  }
  if (measureFrom < 0.0) {
    fprintf(stderr, "the run ended before %s could be measured\n", target);
    return 1;
  }
  const double elapsed = NowMs() - measureFrom, cpu = CpuMs() - cpuFrom;
  const long counted = frames - measureFrames;
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  printf("first_frame_ms %.1f menu_ready_ms %.1f fps %.1f cpu_ms_per_frame %.2f peak_rss_mb %.1f%s\n", firstFrame,
         menuReady, counted / (elapsed / 1e3), cpu / counted, r.ru_maxrss / 1024.0, left ? " left_scene" : "");
  fflush(stdout);
#ifdef UFOCAT_BENCH_PACING
  Renderer::FrameCounts counts = Renderer::lastCounts();
  fprintf(stderr, "meshes %d culled %d particles %d ui_quads %d draw_calls %d\n", counts.meshes, counts.culled,
          counts.particles, counts.uiQuads, counts.drawCalls);

#endif
  // The store is a throwaway; the rest goes with the process.
  std::string rm = std::string("rm -rf ") + dir;
  if (system(rm.c_str()) != 0) return 1;
  _exit(0);
}
