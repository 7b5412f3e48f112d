#pragma once
// Plays a replay back: gives each frame its recorded step, and at frame step 1 puts the
// recorded input in through the same calls the platform makes, then what the driver did.
#include <cstdint>

#include "app/ReplayReader.h"
#include "app/ScriptRunner.h"

class ReplayPlayer {
 public:
  ReplayPlayer(ReplayReader reader, DriverHooks hooks);

  const ReplayHeader& header() const { return reader_.header(); }
  // Before a frame: its step; false once every frame has played.
  bool NextFrame(double& step);
  // Frame step 1.
  void ApplyInput();
  uint64_t framesPlayed() const { return reader_.framesRead(); }
  // The clock's seconds once the frames so far have played.
  double recordedSeconds() const { return seconds_; }

 private:
  ReplayReader reader_;
  DriverHooks hooks_;
  ReplayFrame frame_;
  double seconds_ = 0.0;
};
