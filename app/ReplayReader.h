#pragma once
// Reads a replay file. Open checks all of it before the first frame plays, so a file that
// would fail half-way is refused at the start: another format version or build, a truncated or
// damaged file, a frame that could not have happened. Errors name what is wrong.
#include <cstdint>
#include <string>

#include "app/ByteReader.h"
#include "app/Replay.h"

struct ReplayChecks {
  // The build the file must come from; empty takes any.
  std::string build;
  bool checksum = true;
};

class ReplayReader {
 public:
  // False, with `error`, when the file cannot be played.
  bool Open(std::string bytes, const ReplayChecks& checks, std::string& error);

  const ReplayHeader& header() const { return header_; }
  // The next frame, in order; false after the last.
  bool Next(ReplayFrame& frame);
  uint64_t framesRead() const { return state_.frame; }
  // Only the header, for a look at a kept replay's game (any build).
  static bool ReadHeader(const std::string& bytes, ReplayHeader& header, std::string& error);

 private:
  struct DecodeState {
    size_t offset = 0;  // into body_
    uint64_t frame = 0;
    uint64_t quietLeft = 0;
    double step = 0.0;
    bool haveStep = false;
    int64_t microseconds = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    uint16_t held = 0;
  };
  // One frame at `state`; false with `error` when it is damaged.
  bool Decode(DecodeState& state, ReplayFrame& frame, std::string& error) const;

  std::string bytes_;
  std::string_view body_;  // the frames
  ReplayHeader header_;
  DecodeState start_;
  DecodeState state_;
};
