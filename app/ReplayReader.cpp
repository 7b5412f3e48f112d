/*
 * Decodes replay bytes into a header and a sequence of frames. ReadEnvelope checks the outer
 * framing and cuts out the body, ReadStart reads the header fields, and Decode reads one frame.
 * Open runs these in turn and goes through the whole sequence once with a scratch state, then
 * resets `state_` so that Next can go through the same frames again. Frames are coded as changes
 * from the one before, so DecodeState carries the last step, pointer and held buttons, and frames
 * can only be read in order.
 */
#include "app/ReplayReader.h"

#include <cmath>
#include <cstring>

#include "app/Crc32.h"
#include "app/ReplayButtons.h"
#include "app/ReplayWriter.h"

namespace {
float FromBits(uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

bool InScreenRange(uint64_t v) { return v >= kReplayMinScreen && v <= kReplayMaxScreen; }

bool FiniteCoordinate(float v) { return std::isfinite(v) && std::fabs(v) <= kReplayMaxCoordinate; }

bool ReadShare(ByteReader& in, double& out, const char* what) {
  if (!in.Double(out)) return false;
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(out >= 0.0 && out <= 1.0)) return in.Fail(std::string("the advert setting ") + what + " is not a share");
  return true;
}

bool ReadSeconds(ByteReader& in, double& out, const char* what) {
  if (!in.Double(out)) return false;
  if (!(out >= 0.0 && out <= 1e9)) return in.Fail(std::string("the setting ") + what + " is not a time");
  return true;
}

bool ReadInt(ByteReader& in, int& out, const char* what) {
  int64_t v;
  if (!in.Signed(v)) return false;
  // Checked before the cast, which would otherwise change the value: 2147483648 is refused rather
  // than becoming negative.
  if (v < INT32_MIN || v > INT32_MAX) return in.Fail(std::string(what) + " is out of range");
  out = static_cast<int>(v);
  return true;
}

// Reads the header fields in the fixed order of the format, up to the outcome; callers read the
// frame count next. Enum bytes and flags are range-checked before they are used. On failure `h` is
// left partly filled and the reason is in `in`.
bool ReadStart(ByteReader& in, ReplayHeader& h) {
  uint64_t v;
  uint8_t b;
  if (!in.Varint(h.seed)) return false;
  if (!in.Byte(b)) return false;
  if (b > 1) return in.Fail("the window flag is neither 0 nor 1");
  h.window = b == 1;
  uint64_t w, hgt, vsync;
  if (!in.Varint(w) || !in.Varint(hgt) || !in.Varint(vsync)) return false;
  if (!InScreenRange(w) || !InScreenRange(hgt)) return in.Fail("the screen size is out of range");
  if (vsync > 4) return in.Fail("the vertical-sync count is out of range");
  h.screenWidth = static_cast<int>(w);
  h.screenHeight = static_cast<int>(hgt);
  h.vSyncCount = static_cast<int>(vsync);

  services::SandboxSettings& s = h.sandbox;
  if (!in.Byte(b)) return false;
  // The comparison treats Delay as the last enumerator, so a value added after it would be refused
  // until this bound moves.
  if (b > static_cast<uint8_t>(services::SandboxInit::Delay)) return in.Fail("the advert start setting is unknown");
  s.init = static_cast<services::SandboxInit>(b);
  if (!ReadSeconds(in, s.initDelaySeconds, "init") || !ReadShare(in, s.fillBanner, "fill.banner") ||
      !ReadShare(in, s.fillInterstitial, "fill.interstitial") || !ReadShare(in, s.fillRewarded, "fill.rewarded") ||
      !ReadSeconds(in, s.latencySeconds, "latency") || !ReadShare(in, s.failShow, "fail_show")) {
    return false;
  }
  if (!in.Byte(b)) return false;
  if (b > static_cast<uint8_t>(services::SandboxPlayer::CloseEarly)) return in.Fail("the advert player setting is unknown");
  s.player = static_cast<services::SandboxPlayer>(b);
  if (!ReadSeconds(in, s.lengthSeconds, "length")) return false;
  if (!in.Byte(b)) return false;
  if (b > static_cast<uint8_t>(services::DependencyStatus::UnavailableOther)) {
    return in.Fail("the app-services outcome is unknown");
  }
  h.appServices = static_cast<services::DependencyStatus>(b);
  if (!ReadSeconds(in, h.appServicesDelaySeconds, "appservices.delay")) return false;

  // The count is checked against the bytes left before the loop, so a small damaged file cannot
  // claim a huge store: 30 bytes left allow at most 10 entries.
  if (!in.Varint(v)) return false;
  // Every entry takes at least three bytes.
  if (v > kReplayMaxStoreEntries || v > in.left() / 3) return in.Fail("the store holds too many entries");
  h.store.clear();
  for (uint64_t i = 0; i < v; ++i) {
    std::string key;
    if (!in.Text(key, kReplayMaxText) || !in.Byte(b)) return false;
    engine::PrefValue value;
    if (b == 0) {
      int n;
      if (!ReadInt(in, n, "a stored int")) return false;
      value = n;
    } else if (b == 1) {
      float f;
      if (!in.Float(f)) return false;
      value = f;
    } else if (b == 2) {
      std::string text;
      if (!in.Text(text, kReplayMaxText)) return false;
      value = std::move(text);
    } else {
      return in.Fail("a stored value has an unknown type");
    }
    if (!h.store.emplace(std::move(key), std::move(value)).second) return in.Fail("the store holds a key twice");
  }

  if (!in.Byte(b)) return false;
  if (b > 1) return in.Fail("the kept-game flag is neither 0 nor 1");
  h.kept.reset();
  if (b == 1) {
    ReplayKeptGame k;
    if (!in.Varint(k.startFrame) || !in.Varint(k.endFrame) || !ReadInt(in, k.score, "the kept score") ||
        !ReadInt(in, k.level, "the kept level") || !ReadInt(in, k.meteors, "the kept meteors")) {
      return false;
    }
    if (k.startFrame > k.endFrame) return in.Fail("the kept game ends before it starts");
    h.kept = k;
  }
  return ReadInt(in, h.outcome.gameState, "the game state") && ReadInt(in, h.outcome.weeners, "the balance") &&
         ReadInt(in, h.outcome.bestScore, "the best score");
}

// The envelope: magic, version, build and length; `body` is what the length covers.
bool ReadEnvelope(const std::string& bytes, ReplayHeader& h, std::string_view& body, size_t& bodyEnd,
               std::string& error) {
  ByteReader in(bytes);
  std::string_view magic;
  if (!in.Raw(sizeof kReplayMagic, magic) || std::memcmp(magic.data(), kReplayMagic, sizeof kReplayMagic) != 0) {
    error = "it is not a ufocat replay";
    return false;
  }
  uint64_t version;
  if (!in.Varint(version)) {
    error = "it is truncated: it ends in its header";
    return false;
  }
  // Checked before anything further is read, as the layout after the version may differ in another
  // format.
  if (version != kReplayFormatVersion) {
    error = "it is of format version " + std::to_string(version) + "; this build plays version " +
            std::to_string(kReplayFormatVersion);
    return false;
  }
  uint64_t length;
  if (!in.Text(h.build, 256) || !in.Varint(length)) {
    error = in.truncated() ? "it is truncated: it ends in its header" : "it is damaged: its header: " + in.error();
    return false;
  }
  size_t need = in.position() + length + kCrc32Size;
  // The separate test on `length` refuses one so large that the sum in `need` would wrap round.
  if (length > bytes.size() || need > bytes.size()) {
    error = "it is truncated: " + std::to_string(bytes.size()) + " of " + std::to_string(need) + " bytes";
    return false;
  }
  if (need < bytes.size()) {
    error = "it is damaged: " + std::to_string(bytes.size() - need) + " bytes follow its end";
    return false;
  }
  body = std::string_view(bytes).substr(in.position(), static_cast<size_t>(length));
  bodyEnd = in.position() + static_cast<size_t>(length);
  return true;
}
}  // namespace

// Skips the checksum, the build test and the frames, so success here does not mean that Open would
// accept the file. On failure `header` may be partly filled.
bool ReplayReader::ReadHeader(const std::string& bytes, ReplayHeader& header, std::string& error) {
  std::string_view body;
  size_t end = 0;
  if (!ReadEnvelope(bytes, header, body, end, error)) return false;
  ByteReader in(body);
  if (!ReadStart(in, header) || !in.Varint(header.frameCount)) {
    error = "it is damaged: its header: " + in.error();
    return false;
  }
  return true;
}

bool ReplayReader::Open(std::string bytes, const ReplayChecks& checks, std::string& error) {
  // Stored before parsing, because `body` and `body_` are views into `bytes_` and stay valid only
  // while it is unchanged.
  bytes_ = std::move(bytes);
  header_ = ReplayHeader{};
  size_t bodyEnd = 0;
  std::string_view body;
  if (!ReadEnvelope(bytes_, header_, body, bodyEnd, error)) return false;
  if (!checks.build.empty() && header_.build != checks.build) {
    error = "it was recorded by build " + header_.build + "; this is build " + checks.build +
            ", which would not play it the same";
    return false;
  }
  if (checks.checksum) {
    uint32_t carried = 0;
    ByteReader tail(std::string_view(bytes_).substr(bodyEnd));
    // The checksum covers everything before it, magic and header included, not just the body.
    if (!tail.Fixed32(carried) || carried != Crc32(std::string_view(bytes_).substr(0, bodyEnd))) {
      error = "it is damaged: its checksum does not match";
      return false;
    }
  }
  ByteReader in(body);
  if (!ReadStart(in, header_) || !in.Varint(header_.frameCount)) {
    error = "it is damaged: its header: " + in.error();
    return false;
  }
  if (header_.frameCount > kReplayMaxFrames) {
    error = "it is damaged: its header: it claims " + std::to_string(header_.frameCount) + " frames";
    return false;
  }
  body_ = body.substr(in.position());

  // Every frame once, before any plays; a run of quiet frames at once.
  DecodeState check;
  ReplayFrame frame;
  while (check.frame < header_.frameCount) {
    if (!Decode(check, frame, error)) {
      error = "it is damaged: frame " + std::to_string(check.frame + 1) + ": " + error;
      return false;
    }
    // Jumping over the run ties the cost of this pass to the file's bytes rather than its frame
    // count: a run of a million quiet frames costs one Decode.
    check.frame += check.quietLeft;
    check.quietLeft = 0;
  }
  if (check.offset != body_.size()) {
    error = "it is damaged: " + std::to_string(body_.size() - check.offset) + " bytes follow its last frame";
    return false;
  }
  if (header_.kept && header_.kept->endFrame > header_.frameCount) {
    error = "it is damaged: its kept game ends after its last frame";
    return false;
  }
  // Back to the start: the checking pass used its own state, so playback begins with no step
  // given, the pointer bits at zero and no buttons held.
  state_ = DecodeState{};
  return true;
}

bool ReplayReader::Next(ReplayFrame& frame) {
  if (state_.frame >= header_.frameCount) return false;
  std::string error;
  return Decode(state_, frame, error);  // Open checked every frame
}

bool ReplayReader::Decode(DecodeState& s, ReplayFrame& f, std::string& error) const {
  f = ReplayFrame{};
  // Still inside a quiet run: no bytes are read, and the last step is repeated.
  if (s.quietLeft > 0) {
    --s.quietLeft;
    ++s.frame;
    f.step = s.step;
    return true;
  }
  // The reader works on a slice, and `offset` moves by what it used only once the frame has
  // passed.
  ByteReader in(body_.substr(s.offset));
  auto fail = [&](const std::string& why) {
    error = why;
    return false;
  };
  auto failed = [&] { return fail(in.error()); };
  uint8_t flags;
  if (!in.Byte(flags)) return failed();
  using namespace replay_flags;
  // Zero flags start a run: the varint counts the further frames, so 0 then 59 stands for 60
  // frames, this one included.
  if (flags == 0) {
    uint64_t more;
    if (!in.Varint(more)) return failed();
    if (!s.haveStep) return fail("it repeats a step before any was given");
    // Callers make sure that `frame` is below `frameCount`, so the subtraction cannot wrap. With
    // 100 frames and `frame` at 40, at most 59 more may follow.
    if (more > header_.frameCount - s.frame - 1) return fail("a run of quiet frames goes past the last frame");
    s.quietLeft = more;
    s.offset += in.position();
    ++s.frame;
    f.step = s.step;
    return true;
  }
  if (flags & kStep) {
    uint64_t z;
    if (!in.Varint(z)) return failed();
    // The lowest bit picks the coding: 1 means that a raw double follows, 0 that the remaining
    // bits hold a change in whole microseconds.
    if (z & 1) {
      if (z != 1) return fail("a step is coded wrongly");
      double step;
      if (!in.Double(step)) return failed();
      if (!(step >= 0.0 && step <= kReplayMaxStep)) return fail("a time step that is out of range");
      s.step = step;
      // Rounded so that later differences have a whole-microsecond base: 0.0166667 s becomes
      // 16667.
      s.microseconds = std::llround(step * 1e6);
    } else {
      uint64_t zz = z >> 1;
      // Undoes the zigzag coding, in which small changes of either sign give small numbers: after
      // 16667, z = 4 gives zz 2 and diff 1, so 16668; z = 2 gives zz 1 and diff -1, so 16666.
      int64_t diff = static_cast<int64_t>(zz >> 1) ^ -static_cast<int64_t>(zz & 1);
      // Bounded before adding, so the sum cannot overflow.
      if (diff < -static_cast<int64_t>(kReplayMaxStep * 1e6) || diff > static_cast<int64_t>(kReplayMaxStep * 1e6)) {
        return fail("a time step that is out of range");
      }
      int64_t us = s.microseconds + diff;
      if (us < 0 || us > static_cast<int64_t>(kReplayMaxStep * 1e6)) return fail("a time step that is out of range");
      s.microseconds = us;
      s.step = ReplayStepOfMicroseconds(us);
    }
    s.haveStep = true;
  } else if (!s.haveStep) {
    return fail("it has no time step");
  }
  f.step = s.step;
  if (flags & kPointer) {
    int64_t dx, dy;
    if (!in.Signed(dx) || !in.Signed(dy)) return failed();
    if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX) return fail("a pointer move out of range");
    // The move is a difference between the floats' bit patterns, not between coordinates, so no
    // rounding creeps in. Unsigned addition may wrap without harm. From 1.0 (0x3f800000) a dx of 1
    // gives the next float up.
    s.x += static_cast<uint32_t>(static_cast<int32_t>(dx));
    s.y += static_cast<uint32_t>(static_cast<int32_t>(dy));
    float x = FromBits(s.x), y = FromBits(s.y);
    if (!FiniteCoordinate(x) || !FiniteCoordinate(y)) return fail("a pointer position that is not a finite number");
    f.pointer = engine::Vector2(x, y);
  }
  if (flags & kButtons) {
    uint64_t bits;
    if (!in.Varint(bits)) return failed();
    // ReplayButtonCalls serves as the check here: if no calls lead from the held buttons to these
    // bits, the frame could not have happened. The range test comes first, so that the cast loses
    // nothing.
    if (bits > kReplayButtonBits || !ReplayButtonCalls(s.held, static_cast<uint16_t>(bits))) {
      return fail("mouse buttons that cannot follow the frame before");
    }
    if (!ReplayButtonsChanged(s.held, static_cast<uint16_t>(bits))) return fail("mouse buttons that did not change");
    f.buttons = static_cast<uint16_t>(bits);
    s.held = static_cast<uint16_t>(bits & 7);
  }
  if (flags & kKeys) {
    if (!in.Byte(f.keys)) return failed();
    if (f.keys == 0 || f.keys >= (1u << static_cast<int>(engine::Key::Count))) return fail("an unknown key");
  }
  if (flags & kTouches) {
    uint64_t n;
    if (!in.Varint(n)) return failed();
    // Checked before the vector is sized. Zero is allowed, and gives an empty list rather than
    // none.
    if (n > kReplayMaxTouches) return fail("more touches than fingers");
    std::vector<engine::Touch> touches(static_cast<size_t>(n));
    for (engine::Touch& t : touches) {
      uint8_t phase;
      if (!ReadInt(in, t.fingerId, "a finger") || !in.Float(t.position.x) || !in.Float(t.position.y) ||
          !in.Byte(phase)) {
        return failed();
      }
      if (!FiniteCoordinate(t.position.x) || !FiniteCoordinate(t.position.y)) {
        return fail("a touch position that is not a finite number");
      }
      if (phase > static_cast<uint8_t>(engine::TouchPhase::Canceled)) return fail("a touch phase that is unknown");
      t.phase = static_cast<engine::TouchPhase>(phase);
    }
    f.touches = std::move(touches);
  }
  if (flags & kScreen) {
    uint64_t w, h;
    if (!in.Varint(w) || !in.Varint(h)) return failed();
    if (!InScreenRange(w) || !InScreenRange(h)) return fail("a screen size that is out of range");
    f.screen = std::make_pair(static_cast<int>(w), static_cast<int>(h));
  }
  if (flags & kFocus) {
    uint8_t b;
    if (!in.Byte(b)) return failed();
    if (b > 1) return fail("a focus that is neither 0 nor 1");
    f.focused = b == 1;
  }
  if (flags & kEvents) {
    uint64_t n;
    if (!in.Varint(n)) return failed();
    // Zero is refused, since the flag alone says that there are events. An event takes at least
    // two bytes, so dividing what is left by 2 keeps the resize within what the file could hold.
    if (n == 0 || n > kReplayMaxEventsPerFrame || n > in.left() / 2) return fail("a count of driver events out of range");
    f.events.resize(static_cast<size_t>(n));
    for (ReplayEvent& e : f.events) {
      uint8_t kind;
      if (!in.Byte(kind) || !in.Text(e.text, kReplayMaxText)) return failed();
      if (kind < 1 || kind > 3) return fail("a driver event of an unknown kind");
      e.kind = static_cast<ReplayEvent::Kind>(kind);
      // Only sliders carry a value after the text; the other kinds leave it at 0.
      if (e.kind == ReplayEvent::Kind::Slider) {
        if (!in.Float(e.value)) return failed();
        if (!std::isfinite(e.value)) return fail("a slider value that is not a finite number");
      }
    }
  }
  s.offset += in.position();
  ++s.frame;
  return true;
}
