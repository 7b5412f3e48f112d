#pragma once
// The real game, headless, booted through Preload to the main menu and then into "Game" at a
// chosen difficulty, as the main menu's difficulty buttons do it.
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/manager/GameManager.h"
#include "game/core/ReleaseManager.h"
#include "game/gameplay/Autoplay.h"
#include "game/gameplay/PlayManager.h"
#include "game/gameplay/UIManagerPlay.h"
#include "game/scenes/GameTemplates.h"
#include "tests/scenario/ScenarioFixture.h"

class PlayFixture : public ScenarioFixture {
 protected:
  // False when the game did not reach the play scene.
  bool BootToGame(GameMode mode, Options options = {}, const std::string& script = "") {
    Autoplay::SetEnabled(false);
    if (!Start(script, options)) return false;
    // The program installs physics, the screen elements and the bot's frame step itself.
    if (!FramesUntil([] { return engine::SceneManager::Current().activeSceneName() == "MainMenu"; }, 600)) return false;
    Frames(2);  // the game manager's start-up sequence has run
    // The ship catalogue, as the Preload scene hands it to the game manager.
    if (GameManager* gm = GameManager::Instance(); gm && gm->Buyables().empty()) gm->buyables = GameTemplates::ShipCatalogue();
    GameManager::gameMode = mode;
    engine::SceneManager::Current().LoadSceneAsync("Game");
    if (!FramesUntil([] { return engine::SceneManager::Current().activeSceneName() == "Game"; }, 10)) return false;
    Frames(1);  // the scene's start
    return true;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app().Frame();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  template <class P>
  bool FramesUntil(P done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      app().Frame();
    }
    return done();
  }
  bool UntilState(GameState s, int maxFrames = 60 * 30) {
    return FramesUntil([s] { return GameManager::gameState == s; }, maxFrames);
  }

  PlayManager& pm() { return PlayManager::Instance(); }
  UIManagerPlay& ui() { return UIManagerPlay::Instance(); }
  engine::GameObject* Ship() { return pm().ufo.get(); }

  void Click(const std::string& button) {
    engine::GameObject* go = engine::GameObject::Find(button);
    ASSERT_NE(go, nullptr) << button;
    go->GetComponent<engine::Button>()->Click();
  }
  std::string TextOf(const std::string& object) {
    engine::GameObject* go = engine::GameObject::Find(object);
    engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }

  // Trace events of a kind after the given game time, with a field equal to a value.
  std::vector<nlohmann::json> EventsWhere(const std::string& ev, const std::string& key, const std::string& value) {
    std::vector<nlohmann::json> out;
    for (auto& j : Events(ev)) {
      if (j.contains(key) && j[key] == value) out.push_back(j);
    }
    return out;
  }
  // Seconds of game time of the first trace event of the state change.
  double StateTime(const std::string& state, size_t nth = 0) {
    auto e = EventsWhere("state", "state", state);
    return e.size() > nth ? e[nth]["t"].get<double>() : -1.0;
  }
};
