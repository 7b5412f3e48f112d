// The replay file: what is written reads back the same, frame by frame, and a file that is not
// a replay of this build, or is cut or damaged, is refused with a line that says why.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/ReplayButtons.h"
#include "app/ReplayReader.h"
#include "app/ReplayWriter.h"

namespace {
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

// Writes sample frames with ReplayWriter, opens the bytes with ReplayReader, and compares the
// result or the exact refusal text. SomeHeader and SomeFrames supply the shared sample, FileOf
// turns frames and a header into bytes, and OpenError reduces an attempt to open them to its error
// line. Damaged files are made either by editing finished bytes, which leaves the old checksum in
// place, or by altering frames before writing, which gives a valid file with impossible content. A
// separate table checks that a recorded button state can be turned back into calls on Input.
ReplayHeader SomeHeader() {
  ReplayHeader h;
  h.build = "test-build";
  h.seed = 0xfedcba9876543210ull;
  h.window = true;
  h.screenWidth = 540;
  h.screenHeight = 960;
  h.vSyncCount = 1;
  h.sandbox.init = services::SandboxInit::Delay;
  h.sandbox.initDelaySeconds = 1.25;
  h.sandbox.fillRewarded = 0.3;
  h.sandbox.player = services::SandboxPlayer::CloseEarly;
  h.appServices = services::DependencyStatus::UnavailableMissing;
  h.appServicesDelaySeconds = 0.2;
  h.store = {{"prefs_weeners", 42}, {"volume", -12.5f}, {"top_scores", std::string("c2VjcmV0\0x", 10)}};
  h.kept = ReplayKeptGame{.startFrame = 10, .endFrame = 300, .score = 1234, .level = 7, .meteors = 31};
  h.outcome = {.gameState = 7, .weeners = 42, .bestScore = 1234};
  return h;
}

// Frames with every part, both kinds of step, runs of quiet frames and pointer jumps of every
// size (the bit patterns of negative and positive coordinates lie far apart).
std::vector<ReplayFrame> SomeFrames() {
  std::vector<ReplayFrame> frames;
  // The returned reference points into the vector, and the next push_back may move its storage.
  // Each frame therefore has to be filled in before add is called again.
  auto add = [&](double step) -> ReplayFrame& {
    frames.push_back({});
    frames.back().step = step;
    return frames.back();
  };
  add(1.0 / 60.0);
  add(1.0 / 60.0);
  add(1.0 / 60.0).pointer = Vector2(270.0f, 480.0f);
  add(ReplayStepOfMicroseconds(16667)).buttons = 0x009;  // held 0, went down
  add(ReplayStepOfMicroseconds(16601)).pointer = Vector2(-3.5f, 1e6f);
  add(ReplayStepOfMicroseconds(16601)).pointer = Vector2(0.0f, -0.0f);
  add(ReplayStepOfMicroseconds(0)).buttons = 0x048;     // went down and up in the frame
  add(ReplayStepOfMicroseconds(333333)).keys = 0x05;
  ReplayFrame& touch = add(0.0);
  touch.touches = std::vector<Touch>{{3, Vector2(10.5f, 20.25f), TouchPhase::Began}, {-1, Vector2(0.0f), TouchPhase::Ended}};
  // An empty list is different from no list: the optional holds a value here, and ExpectSame
  // compares has_value before it looks at the contents.
  add(0.0).touches = std::vector<Touch>{};
  ReplayFrame& screen = add(0.0);
  screen.screen = std::make_pair(1080, 1920);
  screen.focused = false;
  ReplayFrame& driver = add(0.25);
  driver.events = {{ReplayEvent::Kind::Slider, "sldSFX", -40.5f},
                   {ReplayEvent::Kind::AdSettings, "fill=0 latency=0", 0.0f},
                   {ReplayEvent::Kind::Click, "btnHidden", 0.0f}};
  // These repeat the driver frame's step and carry nothing else. With the twelve frames before and
  // the one after, the sample has 313 frames.
  for (int i = 0; i < 300; ++i) add(0.25);
  add(0.25).focused = true;
  return frames;
}

// Values are compared exactly, with no tolerance, so a step that came back rounded would fail. A
// failed ASSERT leaves only this helper, and the caller goes on to the next frame.
void ExpectSame(const ReplayFrame& a, const ReplayFrame& b, size_t i) {
  EXPECT_EQ(a.step, b.step) << "frame " << i;
  EXPECT_EQ(a.pointer.has_value(), b.pointer.has_value()) << "frame " << i;
  if (a.pointer && b.pointer) {
    EXPECT_EQ(a.pointer->x, b.pointer->x) << "frame " << i;
    EXPECT_EQ(a.pointer->y, b.pointer->y) << "frame " << i;
    // Zero and minus zero compare equal, so the sign has to be checked apart. The sample pointer
    // (0, -0) would otherwise pass after losing its sign.
    EXPECT_EQ(std::signbit(a.pointer->y), std::signbit(b.pointer->y)) << "frame " << i;
  }
  EXPECT_EQ(a.buttons, b.buttons) << "frame " << i;
  EXPECT_EQ(a.keys, b.keys) << "frame " << i;
  // This has to stop the helper on a mismatch, because the code below dereferences both lists. The
  // size check does the same for the indexing.
  ASSERT_EQ(a.touches.has_value(), b.touches.has_value()) << "frame " << i;
  if (a.touches) {
    ASSERT_EQ(a.touches->size(), b.touches->size()) << "frame " << i;
    for (size_t t = 0; t < a.touches->size(); ++t) {
      EXPECT_EQ((*a.touches)[t].fingerId, (*b.touches)[t].fingerId);
      EXPECT_EQ((*a.touches)[t].position, (*b.touches)[t].position);
      EXPECT_EQ((*a.touches)[t].phase, (*b.touches)[t].phase);
    }
  }
  EXPECT_EQ(a.screen, b.screen) << "frame " << i;
  EXPECT_EQ(a.focused, b.focused) << "frame " << i;
  EXPECT_EQ(a.events, b.events) << "frame " << i;
}

// The header is handed over only after the frames have been added, so the same frames can be
// written under different headers, as the case of another build does.
std::string FileOf(const std::vector<ReplayFrame>& frames, const ReplayHeader& header = SomeHeader()) {
  ReplayWriter writer;
  for (const ReplayFrame& f : frames) writer.Add(f);
  return writer.File(header);
}

// An empty result means that Open accepted the bytes. Next is not called here, so the tests expect
// even a bad frame deep in the file to be refused while opening.
std::string OpenError(const std::string& bytes, const std::string& build = "test-build") {
  ReplayReader reader;
  std::string error;
  ReplayChecks checks;
  checks.build = build;
  if (reader.Open(bytes, checks, error)) return "";
  return error;
}
}  // namespace

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  std::vector<ReplayFrame> frames = SomeFrames();
  std::string bytes = FileOf(frames);
  ReplayReader reader;
  std::string error;
  ASSERT_TRUE(reader.Open(bytes, ReplayChecks{"test-build", true}, error)) << error;

  const ReplayHeader& h = reader.header();
  ReplayHeader want = SomeHeader();
  EXPECT_EQ(h.seed, want.seed);
  EXPECT_TRUE(h.window);
  EXPECT_EQ(h.screenWidth, 540);
  EXPECT_EQ(h.screenHeight, 960);
  EXPECT_EQ(h.vSyncCount, 1);
  EXPECT_EQ(h.sandbox.init, services::SandboxInit::Delay);
  EXPECT_EQ(h.sandbox.initDelaySeconds, 1.25);
  EXPECT_EQ(h.sandbox.fillRewarded, 0.3);
  // SomeHeader leaves this value at its default, so the line checks that an untouched setting
  // survives as well.
  EXPECT_EQ(h.sandbox.latencySeconds, want.sandbox.latencySeconds);
  EXPECT_EQ(h.sandbox.player, services::SandboxPlayer::CloseEarly);
  EXPECT_EQ(h.appServices, services::DependencyStatus::UnavailableMissing);
  EXPECT_EQ(h.appServicesDelaySeconds, 0.2);
  EXPECT_EQ(h.store, want.store);
  ASSERT_TRUE(h.kept);
  EXPECT_EQ(h.kept->startFrame, 10u);
  EXPECT_EQ(h.kept->endFrame, 300u);
  EXPECT_EQ(h.kept->score, 1234);
  EXPECT_EQ(h.outcome, want.outcome);
  // SomeHeader does not set a frame count, so this number has to come from the frames that were
  // written.
  EXPECT_EQ(h.frameCount, frames.size());

  ReplayFrame f;
  for (size_t i = 0; i < frames.size(); ++i) {
    // The same frame object is reused for each call, so a value left over from the previous frame
    // would show up as a difference.
    ASSERT_TRUE(reader.Next(f)) << "frame " << i;
    ExpectSame(frames[i], f, i);
  }
  EXPECT_FALSE(reader.Next(f));
  // The 300 quiet frames are one count, not 300 frames.
  EXPECT_LT(bytes.size(), 400u);
}

TEST(ReplayFile, ButtonsPlayBackThroughCallsThatEndWhereTheFrameEnded) {
  struct Case {
    uint16_t heldBefore;
    uint16_t to;
    std::vector<ReplayButtonCall> calls;  // empty with `possible` false: cannot happen
    bool possible;
  };
  // The low three bits say which buttons are held, the next three which went down, and the three
  // above which went up. 0x049 is thus button 0 held, with both a press and a release in the
  // frame, and 0x112 is button 1 pressed plus button 2 released.
  const Case cases[] = {
      {0, 0x009, {{0, true}}, true},                      // press
      {1, 0x040, {{0, false}}, true},                     // release
      {0, 0x048, {{0, true}, {0, false}}, true},          // a click inside one frame
      {0, 0x049, {{0, true}, {0, false}, {0, true}}, true},  // click, then held again
      {1, 0x049, {{0, false}, {0, true}}, true},          // let go and pressed again
      {1, 0x048, {{0, false}, {0, true}, {0, false}}, true},
      {0, 0x112, {{1, true}, {2, false}}, false},          // button 2 up while not held
      {1, 0x008, {}, false},                               // down while it stays held before
      {0, 0x001, {}, false},                               // held without going down
      {0, 0x200, {}, false},                               // no such bit
  };
  for (const Case& c : cases) {
    // The bits carry no order, so it has to follow from the held state at both ends. From held to
    // 0x048 the button starts down, ends up and was pressed in between, which leaves only release,
    // press, release.
    auto calls = ReplayButtonCalls(c.heldBefore, c.to);
    ASSERT_EQ(calls.has_value(), c.possible) << std::hex << c.heldBefore << " -> " << c.to;
    if (!calls) continue;
    EXPECT_EQ(*calls, c.calls) << std::hex << c.heldBefore << " -> " << c.to;
    // Through the real input: the frame ends as it was recorded.
    engine::Input::Reset();
    for (int b = 0; b < 3; ++b) {
      if (c.heldBefore & (1u << b)) engine::Input::SetMouseButton(b, true);
    }
    // Starts a new frame so that the presses which set up heldBefore no longer count as edges.
    // Without it, the plain release from held would read back as 0x048 rather than 0x040.
    engine::Input::BeginFrame();
    for (const ReplayButtonCall& call : *calls) engine::Input::SetMouseButton(call.button, call.held);
    EXPECT_EQ(CurrentReplayButtons(), c.to) << std::hex << c.heldBefore << " -> " << c.to;
  }
  // Input is shared state, so a button still held by the last case would carry over into later
  // tests.
  engine::Input::Reset();
}

TEST(ReplayFile, FilesThatCannotPlayAreRefusedWithWhatIsWrong) {
  std::vector<ReplayFrame> frames = SomeFrames();
  std::string good = FileOf(frames);
  ASSERT_EQ(OpenError(good), "");

  std::string otherVersion = good;
  // The checksum is not recomputed, yet the expected error names the version, so the version must
  // be judged before the checksum.
  otherVersion[8] = 2;  // the version follows the eight bytes of the magic
  std::string flipped = good;
  // XOR with one bit changes the byte whatever its value was, so the file is sure to differ from
  // the good one.
  flipped[good.size() / 2] ^= 0x20;
  ReplayHeader otherBuild = SomeHeader();
  otherBuild.build = "v1-000000000000";

  // Frames that could not have happened, in files whose checksums are right.
  std::vector<ReplayFrame> nan = frames;
  // Messages count frames from 1, so index 5 is reported as frame 6, and likewise index 9 as frame
  // 10.
  nan[5].pointer = Vector2(std::numeric_limits<float>::quiet_NaN(), 1.0f);
  std::vector<ReplayFrame> impossible = frames;
  // The sample's first press is at index 3, so at index 1 there is no held button to release.
  impossible[1].buttons = 0x040;  // up, but nothing was held
  std::vector<ReplayFrame> tiny = frames;
  tiny[9].screen = std::make_pair(4, 4);
  std::vector<ReplayFrame> negative = frames;
  negative[0].step = -1.0;

  struct Case {
    const char* what;
    std::string bytes;
    std::string error;
  };
  // Each text is compared whole. The cut file must still report its full length, so that length
  // has to be readable from the bytes that remain. The random bytes are given an explicit length
  // because a plain literal would end at the zero byte.
  const Case cases[] = {
      {"empty", "", "it is not a ufocat replay"},
      {"random bytes", std::string("\x8f\x13\x00\xfa random bytes and more random bytes", 38), "it is not a ufocat replay"},
      {"another format version", otherVersion, "it is of format version 2; this build plays version 1"},
      {"another build", FileOf(frames, otherBuild),
       "it was recorded by build v1-000000000000; this is build test-build, which would not play it the same"},
      {"cut in its header", good.substr(0, 12), "it is truncated: it ends in its header"},
      {"cut in its frames", good.substr(0, good.size() - 30),
       "it is truncated: " + std::to_string(good.size() - 30) + " of " + std::to_string(good.size()) + " bytes"},
      {"with bytes after its end", good + "xx", "it is damaged: 2 bytes follow its end"},
      {"a changed byte", flipped, "it is damaged: its checksum does not match"},
      {"a pointer that is not a number", FileOf(nan), "it is damaged: frame 6: a pointer position that is not a finite number"},
      {"a release of nothing", FileOf(impossible), "it is damaged: frame 2: mouse buttons that cannot follow the frame before"},
      {"a screen too small", FileOf(tiny), "it is damaged: frame 10: a screen size that is out of range"},
      {"a step back in time", FileOf(negative), "it is damaged: frame 1: a time step that is out of range"},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenError(c.bytes), c.error) << c.what;
}
