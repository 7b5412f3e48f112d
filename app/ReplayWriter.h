#pragma once
// Turns a replay into bytes, frame by frame as the launch goes. Frames are delta-coded: a
// frame says only what it changed, a pointer moves by the difference of its coordinates' bit
// patterns, a step is a difference of microseconds, and runs of frames that changed nothing are
// one count.
#include <cstdint>
#include <string>

#include "app/ByteWriter.h"
#include "app/Replay.h"

// The step of a frame whose clock moved a whole number of microseconds; the window's clock and
// the replay's compute it the same way, so both land on the very same seconds.
inline double ReplayStepOfMicroseconds(int64_t us) { return static_cast<double>(us) * 1e-6; }

class ReplayWriter {
 public:
  void Add(const ReplayFrame& frame);
  uint64_t frameCount() const { return frames_; }
  // Bytes of the frames so far.
  size_t size() const { return body_.size(); }

  // The whole file: `header` (its build, start and outcome; the frame count is the writer's)
  // and every frame so far.
  std::string File(const ReplayHeader& header) const;

 private:
  void WriteStep(double step);
  void FlushQuiet(ByteWriter& out) const;

  ByteWriter body_;
  uint64_t frames_ = 0;
  uint64_t quietRun_ = 0;  // quiet frames not yet written, each with the last step
  bool haveStep_ = false;
  double lastStep_ = 0.0;
  int64_t lastMicroseconds_ = 0;
  uint32_t lastX_ = 0;  // bit patterns of the last pointer written (0, 0 at the start)
  uint32_t lastY_ = 0;
};

// Frame flags: which parts follow, in this order.
namespace replay_flags {
inline constexpr uint8_t kStep = 1 << 0;
inline constexpr uint8_t kPointer = 1 << 1;
inline constexpr uint8_t kButtons = 1 << 2;
inline constexpr uint8_t kKeys = 1 << 3;
inline constexpr uint8_t kTouches = 1 << 4;
inline constexpr uint8_t kScreen = 1 << 5;
inline constexpr uint8_t kFocus = 1 << 6;
inline constexpr uint8_t kEvents = 1 << 7;
}  // namespace replay_flags

// The header without its frames, as both sides code it.
void WriteReplayStart(ByteWriter& out, const ReplayHeader& header);
