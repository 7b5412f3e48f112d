/*
 * Codes frames into body_ as they arrive and wraps them into a complete file on request. Add
 * either lengthens the current run of quiet frames or writes that run out and then the frame, as a
 * flags byte followed by the parts it names. Steps and pointers are coded against the last ones
 * written, so a reader must decode the frames in order from the first. File puts the start, the
 * frame count and the unfinished run around those bytes without changing the writer.
 */
#include "app/ReplayWriter.h"

#include <cmath>
#include <cstring>

#include "app/Crc32.h"

namespace {
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// The signed difference of two bit patterns, wrapping as 32-bit numbers do.
int64_t BitDelta(uint32_t now, uint32_t before) { return static_cast<int32_t>(now - before); }

// A tag byte goes first (0 int, 1 float, 2 string), because the value's bytes alone do not tell
// its type.
void WriteValue(ByteWriter& out, const engine::PrefValue& value) {
  if (std::holds_alternative<int>(value)) {
    out.Byte(0);
    out.Signed(std::get<int>(value));
  } else if (std::holds_alternative<float>(value)) {
    out.Byte(1);
    out.Float(std::get<float>(value));
  } else {
    out.Byte(2);
    out.Text(std::get<std::string>(value));
  }
}
}  // namespace

void WriteReplayStart(ByteWriter& out, const ReplayHeader& h) {
  out.Varint(h.seed);
  out.Byte(h.window ? 1 : 0);
  out.Varint(static_cast<uint64_t>(h.screenWidth));
  out.Varint(static_cast<uint64_t>(h.screenHeight));
  out.Varint(static_cast<uint64_t>(h.vSyncCount));
  const services::SandboxSettings& s = h.sandbox;
  out.Byte(static_cast<uint8_t>(s.init));
  out.Double(s.initDelaySeconds);
  out.Double(s.fillBanner);
  out.Double(s.fillInterstitial);
  out.Double(s.fillRewarded);
  out.Double(s.latencySeconds);
  out.Double(s.failShow);
  out.Byte(static_cast<uint8_t>(s.player));
  out.Double(s.lengthSeconds);
  out.Byte(static_cast<uint8_t>(h.appServices));
  out.Double(h.appServicesDelaySeconds);
  out.Varint(h.store.size());
  for (const auto& [key, value] : h.store) {
    out.Text(key);
    WriteValue(out, value);
  }
  // The five numbers of the kept game follow only when this byte is 1.
  out.Byte(h.kept ? 1 : 0);
  if (h.kept) {
    out.Varint(h.kept->startFrame);
    out.Varint(h.kept->endFrame);
    out.Signed(h.kept->score);
    out.Signed(h.kept->level);
    out.Signed(h.kept->meteors);
  }
  out.Signed(h.outcome.gameState);
  out.Signed(h.outcome.weeners);
  out.Signed(h.outcome.bestScore);
}

void ReplayWriter::WriteStep(double step) {
  // The bound keeps llround in range: below 1e9 seconds there are fewer than 1e15 microseconds. A
  // NaN, infinite or larger step gets 0 here, fails the comparison below and is written as its own
  // bits.
  int64_t us = std::isfinite(step) && std::fabs(step) < 1e9 ? std::llround(step * 1e6) : 0;
  if (ReplayStepOfMicroseconds(us) == step) {
    // Even: the zigzag of the difference in microseconds, shifted up by one.
    int64_t d = us - lastMicroseconds_;
    // After a step of 16667 microseconds, one of 16666 gives d = -1, zigzag 1, and 2 is written.
    // The low bit stays 0, which tells this form from the odd marker 1.
    body_.Varint(((static_cast<uint64_t>(d) << 1) ^ static_cast<uint64_t>(d >> 63)) << 1);
  } else {
    body_.Varint(1);  // odd: the step's own bits follow
    body_.Double(step);
  }
  // Updated for both forms, so the next difference starts from this step's rounded value even when
  // its raw bits were written.
  lastMicroseconds_ = us;
}

void ReplayWriter::Add(const ReplayFrame& f) {
  ++frames_;
  // haveStep_ makes the first frame write its step even when that equals the initial lastStep_ of
  // 0.0.
  bool sameStep = haveStep_ && f.step == lastStep_ && std::signbit(f.step) == std::signbit(lastStep_);
  if (sameStep && f.Quiet()) {
    ++quietRun_;
    return;
  }
  // The waiting quiet frames came before this one, so they must be written first to keep the
  // order.
  FlushQuiet(body_);
  quietRun_ = 0;

  using namespace replay_flags;
  uint8_t flags = 0;
  if (!sameStep) flags |= kStep;
  if (f.pointer) flags |= kPointer;
  if (f.buttons) flags |= kButtons;
  if (f.keys) flags |= kKeys;
  if (f.touches) flags |= kTouches;
  if (f.screen) flags |= kScreen;
  if (f.focused) flags |= kFocus;
  if (!f.events.empty()) flags |= kEvents;
  body_.Byte(flags);
  if (flags & kStep) {
    WriteStep(f.step);
    haveStep_ = true;
    lastStep_ = f.step;
  }
  if (f.pointer) {
    // For x going from 100 to 101 the patterns are 0x42C80000 and 0x42CA0000, so 131072 is
    // written. Adding it back with 32-bit wrapping restores the exact float, with no rounding.
    uint32_t x = Bits(f.pointer->x), y = Bits(f.pointer->y);
    body_.Signed(BitDelta(x, lastX_));
    body_.Signed(BitDelta(y, lastY_));
    lastX_ = x;
    lastY_ = y;
  }
  if (f.buttons) body_.Varint(*f.buttons);
  if (f.keys) body_.Byte(f.keys);
  // A list that is present but empty is still written, with a count of 0: it says the touches are
  // gone, while a missing list says they did not change.
  if (f.touches) {
    body_.Varint(f.touches->size());
    for (const engine::Touch& t : *f.touches) {
      body_.Signed(t.fingerId);
      body_.Float(t.position.x);
      body_.Float(t.position.y);
      body_.Byte(static_cast<uint8_t>(t.phase));
    }
  }
  if (f.screen) {
    body_.Varint(static_cast<uint64_t>(f.screen->first));
    body_.Varint(static_cast<uint64_t>(f.screen->second));
  }
  if (f.focused) body_.Byte(*f.focused ? 1 : 0);
  if (!f.events.empty()) {
    body_.Varint(f.events.size());
    for (const ReplayEvent& e : f.events) {
      body_.Byte(static_cast<uint8_t>(e.kind));
      body_.Text(e.text);
      if (e.kind == ReplayEvent::Kind::Slider) body_.Float(e.value);
    }
  }
}

// Writes a run as a zero byte and its length less one, so 130 quiet frames become 0 and 129. It
// leaves quietRun_ alone: Add resets it, while File writes the run into its own copy and lets it
// keep growing.
void ReplayWriter::FlushQuiet(ByteWriter& out) const {
  if (quietRun_ == 0) return;
  out.Byte(0);
  out.Varint(quietRun_ - 1);
}

std::string ReplayWriter::File(const ReplayHeader& header) const {
  ByteWriter body;
  WriteReplayStart(body, header);
  body.Varint(frames_);
  body.Raw(body_.bytes());
  FlushQuiet(body);

  ByteWriter file;
  file.Raw(std::string_view(kReplayMagic, sizeof kReplayMagic));
  file.Varint(kReplayFormatVersion);
  file.Text(header.build);
  file.Varint(body.size());
  file.Raw(body.bytes());
  // The checksum covers everything before it, from the magic to the last frame, so it has to be
  // added last.
  file.Fixed32(Crc32(file.bytes()));
  return file.bytes();
}
