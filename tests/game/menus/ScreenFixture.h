#pragma once
// The game's real screens on a headless engine: the event system installed, the advertising
// sandbox standing in for the SDK, an in-memory store, and a boot scene whose game manager
// carries the shipped catalogue. Input goes in through the platform step, as the driver's does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/base/Trace.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAd.h"
#include "game/manager/GameManager.h"
#include "game/core/ReleaseManager.h"
#include "game/scenes/SceneConfig.h"
#include "services/ads/MobileAds.h"
#include "services/ads/SandboxAds.h"
#include "services/appservices/AppServices.h"

// The catalogue the tests shop from: the orange ship owned, two for sale. No object templates:
// the screens never make a ship.
inline std::vector<Buyable> TestCatalogue() {
  return {
      {.buyableId = BuyableId::orange_ship, .BuyableType = BuyableType::Ship,
       .ProductType = ProductType::NonConsumable, .holding = Holding::Own, .price = 0.0f, .name = "orange_ship"},
      {.buyableId = BuyableId::watermelon_ship, .BuyableType = BuyableType::Ship,
       .ProductType = ProductType::NonConsumable, .holding = Holding::No, .price = 500.0f, .name = "watermelon_ship"},
      {.buyableId = BuyableId::banana_ship, .BuyableType = BuyableType::Ship,
       .ProductType = ProductType::NonConsumable, .holding = Holding::No, .price = 1000.0f, .name = "banana_ship"},
  };
}

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    logId_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      (level == engine::LogLevel::Error ? errors : infos).push_back(line);
    });
    engine::Trace::OpenMemory();
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
    engine::Random::InitState(11);
    engine::Screen::SetSize(1080, 1920);
    engine::Input::Reset();
    ReleaseManager::UseEncryptedPrefs = true;
    ReleaseManager::Debug = false;
    ReleaseManager::withAds = true;
    services::AppServices::ResetSettings();
    sandbox = std::make_shared<services::SandboxAds>(3);
    sandbox->SetInteractive(false);
    sandbox->Configure("latency=100 length=1000", "test");
    services::MobileAds::SetService(sandbox);
    engine_ = std::make_unique<engine::Engine>(clock);
    engine::UiSystem::Install(*engine_);
    engine_->AddPlatformEventsHook([this] {
      auto pending = std::move(input_);
      input_.clear();
      for (auto& step : pending) step();
    });
    SceneConfig::RegisterAll(engine_->scenes());
    engine_->scenes().Register("Boot", [this] {
      engine::GameObject::Create("GameManager")->AddComponent<GameManager>()->buyables = catalogue;
    });
  }
  void TearDown() override {
    engine_.reset();
    engine::MainThreadQueue::Clear();
    services::MobileAds::SetService(nullptr);
    engine::PlayerPrefs::SetBackend(nullptr);
    engine::Input::Reset();
    engine::Log::RemoveListener(logId_);
  }

  // The game manager's start-up, with the advertising service up and a rewarded advert loaded.
  void Boot(double seconds = 0.5) {
    engine_->scenes().LoadScene("Boot");
    RunFor(seconds);
  }
  void Open(const std::string& scene) {
    engine_->scenes().LoadScene(scene);
    Frame(2);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(1.0 / 60.0);
      engine_->Frame();
    }
  }
  void RunFor(double seconds) {
    int frames = static_cast<int>(seconds * 60.0 + 0.5);
    Frame(frames);
  }
  std::string ActiveScene() { return engine_->scenes().activeSceneName(); }
  engine::Engine& eng() { return *engine_; }

  // Input for the next frame's platform step.
  void NextInput(std::function<void()> step) { input_.push_back(std::move(step)); }
  // A press and a release on the element's centre, through Input and the event system.
  bool Click(const std::string& name) {
    std::optional<engine::Vector2> at = engine::EventSystem::ScreenPointOf(name);
    if (!at) {
      ADD_FAILURE() << name << " is not on screen";
      return false;
    }
    NextInput([p = *at] {
      engine::Input::SetMousePosition(p.x, p.y);
      engine::Input::SetMouseButton(0, true);
    });
    Frame();
    NextInput([] { engine::Input::SetMouseButton(0, false); });
    Frame();
    return true;
  }
  // Press at a, move there to b over `frames` frames, hold one frame, release.
  void Drag(engine::Vector2 a, engine::Vector2 b, int frames = 10) {
    NextInput([a] {
      engine::Input::SetMousePosition(a.x, a.y);
      engine::Input::SetMouseButton(0, true);
    });
    Frame();
    for (int i = 1; i <= frames; ++i) {
      engine::Vector2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(frames));
      NextInput([p] { engine::Input::SetMousePosition(p.x, p.y); });
      Frame();
    }
    NextInput([] { engine::Input::SetMouseButton(0, false); });
    Frame();
  }
  void PressEscape() {
    NextInput([] { engine::Input::PressKey(engine::Key::Escape); });
    Frame();
  }

  static engine::GameObject* Find(const std::string& name) { return engine::GameObject::Find(name); }
  template <class T>
  static T* Get(const std::string& name) {
    engine::GameObject* go = Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  static std::string TextOf(const std::string& name) {
    engine::Text* t = Get<engine::Text>(name);
    return t ? t->text() : "<no text " + name + ">";
  }
  // The label on a button's first child.
  static std::string LabelOf(const std::string& buttonName) {
    engine::GameObject* go = Find(buttonName);
    if (!go || go->transform().children().empty()) return "<no label on " + buttonName + ">";
    engine::Text* t = go->transform().children().front()->gameObject().GetComponent<engine::Text>();
    return t ? t->text() : "<no label on " + buttonName + ">";
  }
  static bool Interactable(const std::string& buttonName) {
    engine::Button* b = Get<engine::Button>(buttonName);
    return b && b->interactable();
  }
  static GameManager& GM() { return *GameManager::Instance(); }

  // The trace lines of one kind, parsed, from `from` on.
  static std::vector<nlohmann::json> Events(const std::string& ev, size_t from = 0) {
    std::vector<nlohmann::json> out;
    auto lines = engine::Trace::Lines();
    for (size_t i = from; i < lines.size(); ++i) {
      auto j = nlohmann::json::parse(lines[i]);
      if (j["ev"] == ev) out.push_back(j);
    }
    return out;
  }
  static size_t TraceMark() { return engine::Trace::Lines().size(); }
  // The texts set on one object from the mark on.
  static std::vector<std::string> TextsOf(const std::string& object, size_t from) {
    std::vector<std::string> out;
    for (auto& e : Events("text", from)) {
      if (e["object"] == object) out.push_back(e["text"]);
    }
    return out;
  }
  // "shown" or "hidden": the banner's last change, or empty.
  static std::string BannerState() {
    std::string state;
    for (auto& e : Events("ad")) {
      if (e["format"] == "banner" && (e["event"] == "shown" || e["event"] == "hidden")) state = e["event"];
    }
    return state;
  }
  bool Logged(const std::vector<std::string>& lines, const std::string& line) const {
    for (auto& l : lines) {
      if (l == line) return true;
    }
    return false;
  }

  engine::VirtualClock clock;
  std::shared_ptr<services::SandboxAds> sandbox;
  std::vector<Buyable> catalogue = TestCatalogue();
  std::vector<std::string> errors;
  std::vector<std::string> infos;

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::function<void()>> input_;
  int logId_ = 0;
};
