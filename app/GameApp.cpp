/*
 * Carries one launch of the game from its options to an exit code. Start sets up the data folder,
 * trace, script, replay, clock, screen, store, adverts, recorder and engine in an order where
 * later steps read what earlier ones left; Run then repeats Frame until ended_ is set. A frame
 * takes its step from the frame rate, the window's clock or the replay, moves the single virtual
 * clock by it, and lets the engine run between the recorder's BeginFrame and EndFrame. Input
 * arrives through the platform hooks, whose order of installation matters. A launch either records
 * or replays, not both.
 */
#include "app/GameApp.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <thread>

#include "app/AdOverlayView.h"
#include "app/LayoutReport.h"
#include "app/ReplayFiles.h"
#include "app/ReplayKeeper.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayWriter.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "services/appservices/AppServices.h"
#include "engine/platform/Window.h"
#include "engine/platform/PlatformDataDir.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/base/Trace.h"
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
#include "game/manager/GameManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ads/MobileAds.h"
#include "services/ads/SandboxAds.h"
#include "services/links/UrlOpener.h"
#include "game/scenes/SceneConfig.h"

using namespace engine;

GameApp::GameApp(Options options) : options_(std::move(options)) {}

// Also runs after a failed Init, so each pointer may still be null. The window is a member and
// outlives this body, which lets the renderer shut down while the window is still there.
GameApp::~GameApp() {
  if (keeper_ && recorder_) keeper_->Finish(*recorder_);
  WriteRecording();
  if (Renderer::installed()) {
    Renderer::LogFrameTimes();
    Renderer::Shutdown();
  }
  // Sent while the trace is still open; the engine goes next, so scenes can also trace during
  // their teardown before Trace::Close.
  TraceEvent("end").Send();
  engine_.reset();
  // After the scenes, which may still store on their way out; the store says what it lost.
  PlayerPrefs::SetBackend(nullptr);
  AudioSystem::Shutdown();
  Trace::Close();
  // Looked at once more after Close, so a failure that showed since the last CheckEnd still gets
  // its line. The flag keeps a failure that was already logged from being told twice.
  if (!traceFailureTold_ && !Trace::Failure().empty()) Log::Error(TraceFailureLine());
}

std::string GameApp::TraceFailureLine() const {
  std::string target = options_.traceTarget == "-" ? "stdout" : options_.traceTarget;
  return "The trace could not be written to " + target + " (" + Trace::Failure() + "); it stops there";
}

// A code that Start has set itself, as for a folder in use, is kept. Otherwise the error's
// beginning decides: "script line" at position 0 gives 1, anything else 2, so the wording of the
// script loader's messages matters here.
bool GameApp::Init(std::string& error) {
  if (Start(error)) return true;
  if (exitCode_ == 0) exitCode_ = error.rfind("script line", 0) == 0 ? 1 : 2;
  return false;
}

bool GameApp::Start(std::string& error) {
  // The store's folder first: a launch refused for a folder in use has written nothing. A replay
  // plays from a store made from its file: it neither locks nor writes the player's folder.
  const bool replaying = !options_.replayFile.empty();
  // A headless run keeps its store on disk only when a data folder was named; a windowed one does
  // so by default. When this is false dataDir stays empty, and no folder is opened or locked.
  const bool lasting = !replaying && (!options_.headless || !options_.dataDir.empty());
  std::string dataDir = !lasting ? "" : options_.dataDir.empty() ? PlatformDataDir() : options_.dataDir;
  if (!dataDir.empty()) {
    DataFolder::Outcome folder = dataFolder_.Open(dataDir, error);
    if (folder == DataFolder::Outcome::InUse) {
      exitCode_ = DataFolder::kInUseExitCode;
      return false;
    }
    if (folder == DataFolder::Outcome::NotAFolder) {
      // A folder named in the options must work, so its failure ends the launch. The platform's
      // default folder is optional: clearing dataDir lets the later steps go on without one, and
      // the text left in error is replaced by the check below.
      if (!options_.dataDir.empty()) return false;
      Log::Error(error + "; the game keeps its preferences in memory only");
      dataDir.clear();
    }
  }
  // A trace or a replay written over the script, the replay played, the store or each other
  // would destroy it.
  error = OverwriteLine("--trace", options_.traceTarget, dataDir);
  // Each check runs only while error is still empty, so the first clash found is the one reported.
  // All of them stand before Trace::Open, the first step that writes to a named target.
  if (error.empty()) error = OverwriteLine("--record", options_.recordFile, dataDir);
  if (error.empty() && !options_.recordFile.empty() && !options_.traceTarget.empty() &&
      SameFile(options_.recordFile, options_.traceTarget)) {
    error = "--record names the trace " + options_.traceTarget + ", which it would overwrite";
  }
  if (!error.empty()) return false;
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
  if (!options_.replayFile.empty() && !LoadReplay(error)) return false;
  // Points into player_, which lives as long as this object. From here on a non-null pointer also
  // serves as the test for a replay.
  const ReplayHeader* replay = player_ ? &player_->header() : nullptr;
  // The replay's own seed wins, then one given in the options. A headless run without either gets
  // 0, so repeated runs start from the same random state, while a windowed one takes the clock's
  // tick count.
  uint64_t seed = replay ? replay->seed
                  : options_.seedGiven ? options_.seed
                  : options_.headless
                      ? 0
                      : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::InitState(seed);
  // Every launch starts from the same input, so a replay starts where its recording did.
  Input::Reset();
  Screen::SetFocused(true);

  // Both clocks move once a frame: headless by the frame rate, in a window by the steady
  // clock's whole microseconds (see NextStep), in a replay by the recorded steps.
  auto clock = std::make_unique<VirtualClock>();
  // clock_ holds only the base type, so the derived pointer is taken before the move; Frame needs
  // it to call Advance. It stays valid while clock_ owns the object.
  virtualClock_ = clock.get();
  clock_ = std::move(clock);
  if (options_.headless) {
    Screen::SetSize(options_.screenWidth > 0 ? options_.screenWidth : 1080,
                    options_.screenHeight > 0 ? options_.screenHeight : 1920);
    Screen::SetVSyncCount(0);
  } else {
    window_ = std::make_unique<Window>();
    int width = replay ? replay->screenWidth : options_.screenWidth > 0 ? options_.screenWidth : 540;
    int height = replay ? replay->screenHeight : options_.screenHeight > 0 ? options_.screenHeight : 960;
    if (!window_->Open("ufocat", width, height, error, options_.vsync, options_.maxFps)) return false;
    // In a replay the window's own input is kept from the game, so that only the recorded input
    // steers it.
    window_->SetInputToGame(!replay);
  }
  if (replay) {
    // The game sees the recorded screen, whatever window shows it.
    Screen::SetSize(replay->screenWidth, replay->screenHeight);
    Screen::SetVSyncCount(replay->vSyncCount);
    // The store as the recording found it, in memory: the player's own is never touched.
    auto store = std::make_unique<MemoryPrefsBackend>();
    for (const auto& [key, value] : replay->store) store->Put(key, value);
    PlayerPrefs::SetBackend(std::move(store));
  } else if (lasting) {
    // Without a folder the store stays in memory and the game still plays.
    PlayerPrefs::OpenDefault(dataDir);
  }
  services::UrlOpener::SetHeadless(options_.headless || replay);
  sandbox_ = std::make_shared<services::SandboxAds>(seed);
  // Full-screen test adverts wait for the player's clicks only where the overlay is drawn.
  sandbox_->SetInteractive(false);
  services::MobileAds::SetService(sandbox_);
  if (replay) {
    // The recorded settings stand in for the launch's own: with a replay, options_.adsConfig is
    // not read.
    sandbox_->settings() = replay->sandbox;
    services::AppServices::ApplySetting("appservices", services::DependencyStatusName(replay->appServices));
    // The setting takes whole milliseconds as text: 0.25 seconds becomes "250". Rounding keeps a
    // product that lands just under a whole number from losing a millisecond.
    services::AppServices::ApplySetting(
        "appservices.delay", std::to_string(std::llround(replay->appServicesDelaySeconds * 1000.0)));
  } else if (!options_.adsConfig.empty()) {
    // Settings text is settings; a file of them is named with a leading @.
    if (options_.adsConfig.front() == '@') {
      sandbox_->ConfigureFromFile(options_.adsConfig.substr(1));
    } else {
      sandbox_->Configure(options_.adsConfig, "--ads");
      // Only a hint: the text has already gone to Configure. The error_code overload keeps a
      // failed file check from throwing.
      std::error_code ec;
      if (options_.adsConfig.find('=') == std::string::npos && std::filesystem::exists(options_.adsConfig, ec)) {
        Log::Error("--ads takes settings, not a file name; to read settings from the file " + options_.adsConfig +
                   ", write --ads @" + options_.adsConfig);
      }
    }
  }
  // Has to follow the screen, store and advert settings, which it copies into the replay's header,
  // and precede InstallSubsystems, which adds the recording hooks only if recorder_ exists.
  if (!replay) StartRecording(seed, dataDir);
  AudioSystem::Init(options_.headless);
  engine_ = std::make_unique<Engine>(*clock_);
  InstallSubsystems();
  // In a replay the recording's window flag decides, not the present launch, so a windowed
  // recording played headless still gets its advert overlay.
  if (replay ? replay->window : window_ != nullptr) {
    // The desktop draws the test adverts, so they wait for the player's clicks.
    AdOverlayView::Create(sandbox_);
    sandbox_->SetInteractive(true);
  }
  if (script) script_ = std::make_unique<ScriptRunner>(std::move(*script), MakeHooks());
  SceneConfig::RegisterAll(engine_->scenes());
  engine_->scenes().LoadScene(C::SCENE_PRELOAD);
  // Read last, so the time spent starting up counts neither in the first frame's step nor in the
  // replay's schedule.
  windowStart_ = replayStart_ = std::chrono::steady_clock::now();
  return true;
}

std::string GameApp::ReplayPath() const {
  if (options_.replayFile != "best") return options_.replayFile;
  std::string dir = options_.dataDir.empty() ? PlatformDataDir() : options_.dataDir;
  return dir.empty() ? std::string() : ReplayKeeper::BestFileIn(dir);
}

std::string GameApp::OverwriteLine(const std::string& option, const std::string& target,
                                   const std::string& dataDir) const {
  // An option that was not given, and "-" for standard output, name no file that could be
  // overwritten.
  if (target.empty() || target == "-") return {};
  if (!options_.scriptFile.empty() && SameFile(target, options_.scriptFile)) {
    return option + " names the script " + options_.scriptFile + ", which it would overwrite";
  }
  std::string replay = options_.replayFile.empty() ? std::string() : ReplayPath();
  if (!replay.empty() && SameFile(target, replay)) {
    return option + " names the replay " + replay + ", which it would overwrite";
  }
  if (dataFolder_.Holds(target)) {
    return option + " names a file of the preference store in " + dataDir + ", which it would overwrite";
  }
  return {};
}

// player_ is set only after the file has been read and accepted, so the rest of the launch can
// take a set player_ to mean a playable replay. Each failure puts the file's path in front of the
// reason.
bool GameApp::LoadReplay(std::string& error) {
  std::string path = ReplayPath();
  if (path.empty()) {
    error = "replay best: there is no data folder to keep replays in";
    return false;
  }
  std::string bytes;
  if (!ReadWholeFile(path, bytes, error)) {
    error = "replay " + path + " could not be read: " + error;
    return false;
  }
  ReplayReader reader;
  ReplayChecks checks;
  checks.build = ReplayBuildId();
  if (!reader.Open(std::move(bytes), checks, error)) {
    error = "replay " + path + ": " + error;
    return false;
  }
  player_ = std::make_unique<ReplayPlayer>(std::move(reader), MakeHooks());
  return true;
}

// Copies the state the run begins in, which Start puts back when the file is played. The recorder
// exists for a named record file, for a data folder, or for both; the keeper needs the folder.
void GameApp::StartRecording(uint64_t seed, const std::string& dataDir) {
  if (options_.recordFile.empty() && dataDir.empty()) return;  // nowhere to keep a replay
  ReplayHeader start;
  start.build = ReplayBuildId();
  start.seed = seed;
  start.window = window_ != nullptr;
  start.screenWidth = Screen::width();
  start.screenHeight = Screen::height();
  start.vSyncCount = Screen::vSyncCount();
  start.sandbox = sandbox_->settings();
  start.appServices = services::AppServices::outcome();
  start.appServicesDelaySeconds = services::AppServices::delaySeconds();
  start.store = PlayerPrefs::Backend().Entries();
  recorder_ = std::make_unique<ReplayRecorder>(std::move(start));
  if (!dataDir.empty()) keeper_ = std::make_unique<ReplayKeeper>(dataDir);
}

void GameApp::InstallSubsystems() {
  Engine& e = *engine_;
  PhysicsWorld::Install(e);
  UiSystem::Install(e);
  // Added ahead of the window's polling, so the recorder hears of the frame before any input comes
  // in.
  if (recorder_) e.AddPlatformEventsHook([this] { recorder_->FrameStart(); });
  if (window_) {
    e.AddPlatformEventsHook([this] {
      // ended_ is tested by Run between frames, so the frame in which the window closes still runs
      // to its end.
      if (!window_->PollEvents()) ended_ = true;
    });
    UiLooks::Install();
    if (!Renderer::Install(e)) {
      // Without shaders the window still shows the backdrop colour.
      e.AddRenderHook(
          [this] { Renderer::Clear(window_->drawableWidth(), window_->drawableHeight(), {0.02f, 0.02f, 0.08f, 1.0f}); });
    }
    e.AddEndOfFrameHook([this] {
      // A frame that shows what the last one did is not drawn, and the window keeps showing it.
      if (window_->exposed()) Renderer::Invalidate();
      if (Renderer::frameDrawn()) window_->Swap();
      // Also called for frames that were not drawn, where no swap could hold the loop back.
      window_->PaceFrame(options_.maxFps);
    });
  }
  // The recorded input takes the place of the script, autoplay and capture hooks, so they are not
  // installed. Window events are still polled above, and closing the window ends a replay too.
  if (player_) {
    e.AddPlatformEventsHook([this] { player_->ApplyInput(); });
    return;
  }
  e.AddPlatformEventsHook([this] {
    if (script_ && !script_->finished()) script_->Step();
  });
  // After the script, so a bot's pointer wins over a script that is only waiting.
  Autoplay::Install(e);
  // Last: what the frame's input came to.
  if (recorder_) e.AddPlatformEventsHook([this] { recorder_->CaptureInput(); });
}

// LoadReplay calls this before the sandbox and engine exist. The hooks therefore capture this and
// look the members up when they are called, not when they are made.
DriverHooks GameApp::MakeHooks() {
  DriverHooks hooks;
  hooks.pointOf = [](const std::string& name) { return EventSystem::ScreenPointOf(name); };
  // What the driver does besides input goes into the replay.
  auto note = [this](ReplayEvent::Kind kind, const std::string& text, float value) {
    // Empty during a replay, so events played back through these same hooks are not noted again.
    if (recorder_) recorder_->Note({kind, text, value});
  };
  hooks.slider = [note](const std::string& name, float value) {
    note(ReplayEvent::Kind::Slider, name, value);
    return EventSystem::SetSliderValue(name, value);
  };
  hooks.click = [note](const std::string& name) {
    GameObject* go = GameObject::Find(name);
    Button* button = go ? go->GetComponent<Button>() : nullptr;
    // A missing object and one without a Button both return false and leave no note. The note then
    // goes in ahead of Click, before anything the click sets off.
    if (!button) return false;
    note(ReplayEvent::Kind::Click, name, 0.0f);
    button->Click();
    return true;
  };
  hooks.autoplay = [](bool on) { Autoplay::SetEnabled(on); };
  hooks.screenshot = [](const std::string& file) { return Renderer::Screenshot(file); };
  hooks.layout = [this](const std::string& file) {
    // Held in a local, so the pointer given to Write stays valid for the whole call.
    services::AdOverlayState adverts = sandbox_->overlay().State();
    return LayoutReport::Write(file, &adverts);
  };
  hooks.gameState = [] { return std::string(GameStateName(GameManager::gameState)); };
  hooks.ads = [this, note](const std::string& settings) {
    note(ReplayEvent::Kind::AdSettings, settings, 0.0f);
    sandbox_->Configure(settings, "script");
    return true;
  };
  return hooks;
}

// Without a manager or without top scores, the fields concerned keep the defaults of
// ReplayOutcome, so this can be called in any scene.
ReplayOutcome GameApp::CurrentOutcome() {
  ReplayOutcome o;
  o.gameState = static_cast<int>(GameManager::gameState.value());
  if (GameManager* gm = GameManager::Instance()) {
    o.weeners = gm->Weeners();
    if (const TopScores* best = gm->TopScores()) o.bestScore = best->Score;
  }
  return o;
}

double GameApp::NextStep() {
  if (!window_) return 1.0 / options_.frameRate;
  auto now = std::chrono::steady_clock::now();
  // Counted from the start rather than from the last frame, so the cut to whole microseconds does
  // not add up. Reads at 16667.8 and 33335.6 give 16667 and 33335, hence steps of 16667 and 16668.
  long long us = std::chrono::duration_cast<std::chrono::microseconds>(now - windowStart_).count();
  double step = ReplayStepOfMicroseconds(us - windowMicroseconds_);
  windowMicroseconds_ = us;
  return step;
}

// Sleeps towards a time fixed from the replay's start, so delays do not pile up. A frame due at
// 2.0 s waits 0.1 s when 1.9 s have passed; at 2.1 s it goes on at once and catches up.
void GameApp::PaceReplay() {
  // In a window the frames come at their recorded times.
  auto due = replayStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(player_->recordedSeconds()));
  auto now = std::chrono::steady_clock::now();
  if (due > now) std::this_thread::sleep_for(due - now);
}

// Compares the end state with the one in the header. A difference sets exit code 1, while a match
// leaves the code as it was, so an earlier failure still counts.
void GameApp::EndReplay() {
  ended_ = true;
  ReplayOutcome want = player_->header().outcome;
  ReplayOutcome got = CurrentOutcome();
  auto text = [](const ReplayOutcome& o) {
    return std::string("state ") + GameStateName(static_cast<GameState>(o.gameState)) + ", weeners " +
           std::to_string(o.weeners) + ", best score " + std::to_string(o.bestScore);
  };
  std::string frames = std::to_string(player_->framesPlayed()) + " frames";
  if (got == want) {
    Log::Info("Replay played back as recorded: " + frames + ", " + text(got));
  } else {
    Log::Error("Replay came out apart from its recording after " + frames + ": " + text(got) + "; recorded " +
               text(want));
    exitCode_ = 1;
  }
}

// Called from the destructor, after Run has returned its code, so a failed write shows only in the
// log. Without a named record file nothing is written here, even if the keeper had a recorder.
void GameApp::WriteRecording() {
  if (!recorder_ || options_.recordFile.empty()) return;
  std::string bytes = recorder_->File();
  std::string error;
  if (WriteFileAtomically(options_.recordFile, bytes, error)) {
    Log::Info("Replay written to " + options_.recordFile + ": " + std::to_string(recorder_->frameCount()) +
              " frames, " + std::to_string(bytes.size()) + " bytes");
  } else {
    Log::Error("The replay could not be written to " + options_.recordFile + ": " + error);
  }
}

void GameApp::Frame() {
  double step = 0.0;
  if (player_) {
    // With no recorded frame left, the clock and the engine stay where they are and the outcome is
    // compared as it stands.
    if (!player_->NextFrame(step)) {
      EndReplay();
      return;
    }
    if (window_) PaceReplay();
  } else {
    step = NextStep();
  }
  virtualClock_->Advance(step);
  if (recorder_) recorder_->BeginFrame(step);
  engine_->Frame();
  if (recorder_) {
    // Handed over after each frame, since any frame may turn out to be the last. The keeper
    // follows, so it looks at a recorder whose frame is complete.
    recorder_->EndFrame(CurrentOutcome());
    if (keeper_) keeper_->AfterFrame(*recorder_);
  }
  // Noticed in the same call as the last recorded frame, so Run does not have to ask for one more.
  if (player_ && player_->framesPlayed() == player_->header().frameCount) EndReplay();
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
      // The larger code wins, so a script that ends with 0 does not hide an earlier 1 from the
      // trace.
      exitCode_ = std::max(exitCode_, script_->exitCode());
    } else if (script_->finished() && options_.headless) {
      ended_ = true;
      exitCode_ = std::max(exitCode_, script_->exitCode());
    }
  }
  // Zero or less means no limit. Sixty steps of 1/60 s can add up to slightly under 1.0, and
  // without the tolerance a limit of one second would then run a 61st frame.
  if (options_.maxSeconds > 0 && clock_->Now() + 1e-9 >= options_.maxSeconds) ended_ = true;
}

int GameApp::Run() {
  while (!ended_) Frame();
  return exitCode_;
}
