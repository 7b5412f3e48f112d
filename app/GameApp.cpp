#include "app/GameApp.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/AdOverlayView.h"
#include "app/LayoutReport.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Trace.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "game/assets/UiLooks.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/Autoplay.h"
#include "game/core/C.h"
#include "game/core/GameManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ads/MobileAds.h"
#include "services/ads/SandboxAds.h"
#include "services/links/UrlOpener.h"
#include "game/scenes/SceneConfig.h"

using namespace engine;

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  if (Renderer::installed()) {
    Renderer::LogFrameTimes();
    Renderer::Shutdown();
  }
  TraceEvent("end").Send();
  engine_.reset();
  // After the scenes, which may still store on their way out; the store says what it lost.
  PlayerPrefs::SetBackend(nullptr);
  AudioSystem::Shutdown();
  Trace::Close();
  if (!traceFailureTold_ && !Trace::Failure().empty()) Log::Error(TraceFailureLine());
}

std::string GameApp::TraceFailureLine() const {
  std::string target = options_.traceTarget == "-" ? "stdout" : options_.traceTarget;
  return "The trace could not be written to " + target + " (" + Trace::Failure() + "); it stops there";
}

bool GameApp::Init(std::string& error) {
  if (Start(error)) return true;
  if (exitCode_ == 0) exitCode_ = error.rfind("script line", 0) == 0 ? 1 : 2;
  return false;
}

bool GameApp::Start(std::string& error) {
  // The store's folder first: a launch refused for a folder in use has written nothing.
  const bool lasting = !options_.headless || !options_.dataDir.empty();
  std::string dataDir = !lasting ? "" : options_.dataDir.empty() ? PlayerPrefs::PlatformDataDir() : options_.dataDir;
  if (!dataDir.empty()) {
    DataFolder::Outcome folder = dataFolder_.Open(dataDir, error);
    if (folder == DataFolder::Outcome::InUse) {
      exitCode_ = DataFolder::kInUseExitCode;
      return false;
    }
    if (folder == DataFolder::Outcome::NotAFolder) {
      if (!options_.dataDir.empty()) return false;
      Log::Error(error + "; the game keeps its preferences in memory only");
      dataDir.clear();
    }
  }
  // A trace opened over the script or the store would destroy it.
  if (!options_.traceTarget.empty() && options_.traceTarget != "-") {
    if (!options_.scriptFile.empty() && SameFile(options_.traceTarget, options_.scriptFile)) {
      error = "--trace names the script " + options_.scriptFile + ", which it would overwrite";
      return false;
    }
    if (dataFolder_.Holds(options_.traceTarget)) {
      error = "--trace names a file of the preference store in " + dataDir + ", which it would overwrite";
      return false;
    }
  }
  if (!options_.traceTarget.empty() && !Trace::Open(options_.traceTarget)) {
    error = "cannot write the trace to " + options_.traceTarget;
    return false;
  }
  std::unique_ptr<Script> script;
  if (!options_.scriptFile.empty()) {
    auto loaded = LoadScript(options_.scriptFile, error);
    if (!loaded) return false;
    script = std::make_unique<Script>(std::move(*loaded));
  }
  uint64_t seed = options_.seedGiven ? options_.seed
                  : options_.headless
                      ? 0
                      : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::InitState(seed);

  if (options_.headless) {
    auto clock = std::make_unique<VirtualClock>();
    virtualClock_ = clock.get();
    clock_ = std::move(clock);
    Screen::SetSize(options_.screenWidth > 0 ? options_.screenWidth : 1080,
                    options_.screenHeight > 0 ? options_.screenHeight : 1920);
    Screen::SetVSyncCount(0);
  } else {
    clock_ = std::make_unique<SteadyClock>();
    window_ = std::make_unique<DesktopWindow>();
    if (!window_->Open("ufocat", options_.screenWidth > 0 ? options_.screenWidth : 540,
                       options_.screenHeight > 0 ? options_.screenHeight : 960, error, options_.vsync)) {
      return false;
    }
  }
  if (lasting) {
    // Without a folder the store stays in memory and the game still plays.
    PlayerPrefs::OpenDefault(dataDir);
  }
  services::UrlOpener::SetHeadless(options_.headless);
  sandbox_ = std::make_shared<services::SandboxAds>(seed);
  // Full-screen test adverts wait for the player's clicks only where the overlay is drawn.
  sandbox_->SetInteractive(false);
  services::MobileAds::SetService(sandbox_);
  if (!options_.adsConfig.empty()) {
    // Settings text is settings; a file of them is named with a leading @.
    if (options_.adsConfig.front() == '@') {
      sandbox_->ConfigureFromFile(options_.adsConfig.substr(1));
    } else {
      sandbox_->Configure(options_.adsConfig, "--ads");
      std::error_code ec;
      if (options_.adsConfig.find('=') == std::string::npos && std::filesystem::exists(options_.adsConfig, ec)) {
        Log::Error("--ads takes settings, not a file name; to read settings from the file " + options_.adsConfig +
                   ", write --ads @" + options_.adsConfig);
      }
    }
  }
  AudioSystem::Init(options_.headless);
  engine_ = std::make_unique<Engine>(*clock_);
  InstallSubsystems();
  if (window_) {
    // The desktop draws the test adverts, so they wait for the player's clicks.
    AdOverlayView::Create(sandbox_);
    sandbox_->SetInteractive(true);
  }
  if (script) script_ = std::make_unique<ScriptRunner>(std::move(*script), MakeHooks());
  SceneConfig::RegisterAll(engine_->scenes());
  engine_->scenes().LoadScene(C::SCENE_PRELOAD);
  return true;
}

void GameApp::InstallSubsystems() {
  Engine& e = *engine_;
  PhysicsWorld::Install(e);
  UiSystem::Install(e);
  if (window_) {
    e.AddPlatformEventsHook([this] {
      if (!window_->PollEvents()) ended_ = true;
    });
    UiLooks::Install();
    if (!Renderer::Install(e)) {
      // Without shaders the window still shows the backdrop colour.
      e.AddRenderHook([this] { window_->Clear(0.02f, 0.02f, 0.08f); });
    }
    e.AddEndOfFrameHook([this] {
      // A frame that shows what the last one did is not drawn, and the window keeps showing it.
      if (window_->exposed()) Renderer::Invalidate();
      if (Renderer::frameDrawn()) window_->Swap();
      window_->PaceFrame(options_.maxFps);
    });
  }
  e.AddPlatformEventsHook([this] {
    if (script_ && !script_->finished()) script_->Step();
  });
  // After the script, so a bot's pointer wins over a script that is only waiting.
  Autoplay::Install(e);
}

DriverHooks GameApp::MakeHooks() {
  DriverHooks hooks;
  hooks.pointOf = [](const std::string& name) { return EventSystem::ScreenPointOf(name); };
  hooks.slider = [](const std::string& name, float value) { return EventSystem::SetSliderValue(name, value); };
  hooks.autoplay = [](bool on) { Autoplay::SetEnabled(on); };
  hooks.screenshot = [](const std::string& file) { return Renderer::Screenshot(file); };
  hooks.layout = [this](const std::string& file) {
    services::AdOverlayState adverts = sandbox_->overlay().State();
    return LayoutReport::Write(file, &adverts);
  };
  hooks.gameState = [] { return std::string(GameStateName(GameManager::gameState)); };
  hooks.ads = [this](const std::string& settings) {
    sandbox_->Configure(settings, "script");
    return true;
  };
  return hooks;
}

void GameApp::Frame() {
  if (virtualClock_) virtualClock_->Advance(1.0 / options_.frameRate);
  engine_->Frame();
  CheckEnd();
}

void GameApp::CheckEnd() {
  // A trace that cannot be written fails the run; headless, the trace is what the run is for.
  if (!traceFailureTold_ && !Trace::Failure().empty()) {
    traceFailureTold_ = true;
    Log::Error(TraceFailureLine());
    exitCode_ = 1;
    if (options_.headless) ended_ = true;
  }
  if (script_) {
    if (script_->quitRequested()) {
      ended_ = true;
      exitCode_ = std::max(exitCode_, script_->exitCode());
    } else if (script_->finished() && options_.headless) {
      ended_ = true;
      exitCode_ = std::max(exitCode_, script_->exitCode());
    }
  }
  if (options_.maxSeconds > 0 && clock_->Now() + 1e-9 >= options_.maxSeconds) ended_ = true;
}

int GameApp::Run() {
  while (!ended_) Frame();
  return exitCode_;
}
