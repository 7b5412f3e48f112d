#pragma once
// Records the launch as it runs: the start (seed, screen, advert settings, the store) once,
// then every frame's step and what the platform's events and the driver changed in it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "app/ReplayWriter.h"

class ReplayRecorder {
 public:
  // More than this many bytes of frames and the recording stops (a day of play or so).
  static constexpr size_t kMaxBytes = 64u << 20;

  explicit ReplayRecorder(ReplayHeader start);

  // Before the engine's frame: the step the clock moved.
  void BeginFrame(double step);
  // Frame step 1, before the platform's events: the input as the frame found it.
  void FrameStart();
  // Something the driver did in this frame besides input.
  void Note(ReplayEvent event);
  // Frame step 1, after every platform event and the driver: what the frame changed.
  void CaptureInput();
  // After the frame, with how the game stands at its end.
  void EndFrame(const ReplayOutcome& outcome);

  uint64_t frameCount() const { return writer_.frameCount(); }
  size_t size() const { return writer_.size(); }
  // Stopped at kMaxBytes: later frames are missing.
  bool full() const { return full_; }
  // The replay of the launch so far.
  std::string File(const std::optional<ReplayKeptGame>& kept = std::nullopt) const;

 private:
  ReplayHeader header_;
  ReplayWriter writer_;
  ReplayFrame frame_;
  bool full_ = false;
  // The input at the frame's start, after the engine's own start of the frame.
  engine::Vector2 startPointer_{0.0f};
  uint16_t startHeld_ = 0;
  std::vector<engine::Touch> startTouches_;
  // The screen as last recorded.
  int width_ = 0;
  int height_ = 0;
  bool focused_ = true;
};
