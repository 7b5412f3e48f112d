#pragma once
// Game time, real time and the time scale. Read anywhere on the main thread.
namespace engine {

class Clock;

class Time {
 public:
  static float deltaTime() { return static_cast<float>(inFixedStep_ ? fixedDeltaTime_ : deltaTime_); }
  static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
  static float time() { return static_cast<float>(time_); }
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static float realtimeSinceStartup() { return static_cast<float>(realtimeAsDouble()); }
  static int frameCount() { return frameCount_; }
  static float fixedDeltaTime() { return static_cast<float>(fixedDeltaTime_); }
  static float timeScale() { return timeScale_; }
  // Traces "timescale" at every set.
  static void SetTimeScale(float scale);

  static double timeAsDouble() { return time_; }
  static double unscaledTimeAsDouble() { return unscaledTime_; }
  static double realtimeAsDouble();
  // Real seconds the application has run, its paused spans left out: the clock of the frame's
  // delta and of the game's real-time delays. It stands still while the application is paused.
  static double appRealtimeAsDouble();

  // Engine side.
  static constexpr double kMaxDelta = 1.0 / 3.0;
  static void Reset(const Clock* clock);
  static void BeginFrame();
  // A frame of a paused application: no time passes and the frame is not counted.
  static void BeginPausedFrame();
  // Only through Application::SetPaused.
  static void SetApplicationPaused(bool paused);
  static void SetInFixedStep(bool on) { inFixedStep_ = on; }
  static void AdvanceFixedTime() { fixedTime_ += fixedDeltaTime_; }
  static double fixedTimeAsDouble() { return fixedTime_; }

 private:
  static inline const Clock* clock_ = nullptr;
  static inline double lastReal_ = 0.0;  // of the application's real time
  static inline bool appPaused_ = false;
  static inline double pauseStart_ = 0.0;
  static inline double pausedTotal_ = 0.0;
  static inline double deltaTime_ = 0.0;
  static inline double unscaledDeltaTime_ = 0.0;
  static inline double time_ = 0.0;
  static inline double fixedTime_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline double fixedDeltaTime_ = 0.02;
  static inline float timeScale_ = 1.0f;
  static inline int frameCount_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
