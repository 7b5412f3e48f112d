#pragma once
// A replay: what a launch started from (the header) and, frame by frame, the time step and the
// input the frame saw once the platform's events were in. Playing the same steps and input from
// the same start gives the same game. ReplayWriter and ReplayReader turn it into bytes.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/prefs/PrefsBackend.h"
#include "services/ads/SandboxSettings.h"
#include "services/appservices/DependencyStatus.h"

inline constexpr char kReplayMagic[8] = {'U', 'F', 'O', 'C', 'A', 'T', 'R', 'P'};
inline constexpr uint64_t kReplayFormatVersion = 1;
inline constexpr const char* kReplayFileSuffix = ".ufocat-replay";

// This build's id: its version and a digest of what decides how it plays.
const char* ReplayBuildId();

// How the game stood when the recording stopped, to tell at the end of a playback whether it
// came out the same.
struct ReplayOutcome {
  int gameState = 0;
  int weeners = 0;
  int bestScore = 0;
  bool operator==(const ReplayOutcome&) const = default;
};

// The game a kept replay was kept for: its countdown began at `startFrame`, the ship was hit at
// `endFrame`.
struct ReplayKeptGame {
  uint64_t startFrame = 0;
  uint64_t endFrame = 0;
  int score = 0;
  int level = 0;
  int meteors = 0;
};

struct ReplayHeader {
  std::string build;
  uint64_t seed = 0;
  // Recorded in a window: the test adverts waited for clicks on the drawn overlay.
  bool window = false;
  int screenWidth = 0;
  int screenHeight = 0;
  int vSyncCount = 0;
  services::SandboxSettings sandbox;
  services::DependencyStatus appServices = services::DependencyStatus::Available;
  double appServicesDelaySeconds = 0.0;
  // The store as the launch found it, entry by entry (check entries included).
  std::map<std::string, engine::PrefValue> store;
  std::optional<ReplayKeptGame> kept;
  ReplayOutcome outcome;
  uint64_t frameCount = 0;
};

// Something the driver did that is not input: a slider set, advert settings changed, a button
// clicked outside every canvas.
struct ReplayEvent {
  enum class Kind : uint8_t { Slider = 1, AdSettings = 2, Click = 3 };
  Kind kind = Kind::Slider;
  std::string text;  // the object's name, or the settings
  float value = 0.0f;
  bool operator==(const ReplayEvent&) const = default;
};

// One frame. The optional parts are there when the frame changed them.
struct ReplayFrame {
  double step = 0.0;  // seconds the clock moved before the frame
  std::optional<engine::Vector2> pointer;
  std::optional<uint16_t> buttons;  // packed as ReplayButtons.h tells
  uint8_t keys = 0;  // bit k: Key k went down
  std::optional<std::vector<engine::Touch>> touches;
  std::optional<std::pair<int, int>> screen;
  std::optional<bool> focused;
  std::vector<ReplayEvent> events;

  // Nothing but the step.
  bool Quiet() const {
    return !pointer && !buttons && keys == 0 && !touches && !screen && !focused && events.empty();
  }
};

// The limits a file must keep to; they bound what a damaged file can make the reader allocate.
inline constexpr size_t kReplayMaxText = 1 << 20;
inline constexpr size_t kReplayMaxStoreEntries = 100000;
inline constexpr size_t kReplayMaxTouches = 32;
inline constexpr size_t kReplayMaxEventsPerFrame = 1024;
inline constexpr uint64_t kReplayMaxFrames = 0xffffffffu;
inline constexpr int kReplayMinScreen = 16;
inline constexpr int kReplayMaxScreen = 16384;
inline constexpr double kReplayMaxStep = 3600.0;
inline constexpr float kReplayMaxCoordinate = 1.0e7f;
