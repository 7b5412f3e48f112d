// What a frame's platform events did to the input is recorded, and played back through the same
// calls, leaves the input exactly as it was: pointer, buttons, keys, touches, screen and focus,
// and the driver's own doings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ReplayButtons.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "engine/base/Screen.h"

namespace {
using engine::Input;
using engine::Key;
using engine::Screen;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

// Records a scripted run of input, plays the resulting file back, and compares a snapshot of the
// input at the end of each frame. Now copies the shared state of Input and Screen into an
// InputState, and StartLaunch puts that state back to the same start before both passes, so a
// match cannot come from leftovers. The driver's notes leave no trace in the snapshot, so hooks
// collect them in a list that is checked at the end.
struct InputState {
  Vector2 pointer;
  uint16_t buttons;
  std::vector<bool> keys;
  std::vector<std::tuple<int, float, float, int>> touches;
  int width, height;
  bool focused;
  bool operator==(const InputState&) const = default;
};

InputState Now() {
  InputState s;
  s.pointer = Vector2(Input::mousePosition().x, Input::mousePosition().y);
  s.buttons = CurrentReplayButtons();
  // Reads whether each key went down in this frame, so the snapshot holds key presses and not keys
  // that stay held.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) s.keys.push_back(Input::GetKeyDown(static_cast<Key>(k)));
  for (const Touch& t : Input::touches()) {
    s.touches.emplace_back(t.fingerId, t.position.x, t.position.y, static_cast<int>(t.phase));
  }
  s.width = Screen::width();
  s.height = Screen::height();
  s.focused = Screen::focused();
  return s;
}

void StartLaunch() {
  Input::Reset();
  Screen::SetSize(540, 960);
  Screen::SetFocused(true);
}
}  // namespace

TEST(ReplayInput, EveryFrameEndsWithTheInputItWasRecordedWith) {
  std::vector<std::string> driven;
  // What the platform and the driver do in each frame's step 1.
  std::vector<std::function<void(ReplayRecorder&)>> frames = {
      [](ReplayRecorder&) {},
      [](ReplayRecorder&) { Input::SetMousePosition(12.5f, 900.25f); },
      [](ReplayRecorder&) { Input::SetMouseButton(0, true); },
      [](ReplayRecorder&) {},  // held, no edges
      [](ReplayRecorder&) {
        // The button is held both before and after this frame, so only its press and release edges
        // show that anything happened.
        Input::SetMousePosition(13.0f, 901.0f);
        Input::SetMouseButton(0, false);
        Input::SetMouseButton(0, true);  // let go and pressed within one frame
      },
      [](ReplayRecorder&) {
        Input::SetMouseButton(0, false);
        Input::SetMouseButton(1, true);
        Input::SetMouseButton(1, false);  // a right click inside the frame
      },
      [](ReplayRecorder&) {
        Input::PressKey(Key::Escape);
        Input::PressKey(Key::Down);
      },
      [](ReplayRecorder&) {
        Input::SetTouches({{7, Vector2(100.0f, 200.0f), TouchPhase::Began}, {8, Vector2(5.0f, 6.0f), TouchPhase::Began}});
      },
      [](ReplayRecorder&) {},  // the fingers rest: stationary
      [](ReplayRecorder&) {
        // Edits a copy of the current touches, which keeps the finger ids 7 and 8, then hands the
        // whole list back. The indexes rely on both fingers still being listed in the order they
        // began.
        std::vector<Touch> t = Input::touches();
        t[0].position = Vector2(120.0f, 210.0f);
        t[0].phase = TouchPhase::Moved;
        t[1].phase = TouchPhase::Ended;
        Input::SetTouches(t);
      },
      [](ReplayRecorder&) {},  // the ended finger is gone
      [](ReplayRecorder&) {
        Screen::SetSize(600, 1000);
        Screen::SetFocused(false);
      },
      [&](ReplayRecorder& r) {
        Screen::SetFocused(true);
        r.Note({ReplayEvent::Kind::Slider, "sldMusic", -20.0f});
        r.Note({ReplayEvent::Kind::AdSettings, "fill=0", 0.0f});
        r.Note({ReplayEvent::Kind::Click, "btnSecret", 0.0f});
      },
  };

  StartLaunch();
  // The starting size has to agree with StartLaunch, which sets the same 540 by 960 before each
  // pass.
  ReplayHeader start;
  start.build = "test";
  start.screenWidth = 540;
  start.screenHeight = 960;
  ReplayRecorder recorder(start);
  std::vector<InputState> recorded;
  for (auto& platform : frames) {
    recorder.BeginFrame(1.0 / 60.0);
    Input::BeginFrame();
    // Called once Input has moved to the new frame and before any event, while CaptureInput comes
    // after the events. The two calls therefore enclose everything the scripted step does.
    recorder.FrameStart();
    platform(recorder);
    recorder.CaptureInput();
    // Taken before EndFrame, at the point that playback compares after ApplyInput.
    recorded.push_back(Now());
    recorder.EndFrame({});
  }

  ReplayReader reader;
  std::string error;
  ASSERT_TRUE(reader.Open(recorder.File(), ReplayChecks{"test", true}, error)) << error;
  DriverHooks hooks;
  hooks.slider = [&](const std::string& name, float value) {
    driven.push_back("slider " + name + " " + std::to_string(static_cast<int>(value)));
    return true;
  };
  hooks.ads = [&](const std::string& settings) {
    driven.push_back("ads " + settings);
    return true;
  };
  hooks.click = [&](const std::string& name) {
    driven.push_back("click " + name);
    return true;
  };
  // The reader is moved into the player and must not be used afterwards. The hooks hold a
  // reference to the driven list, which has to outlive playback.
  ReplayPlayer player(std::move(reader), hooks);

  StartLaunch();
  for (size_t i = 0; i < frames.size(); ++i) {
    double step = 0.0;
    ASSERT_TRUE(player.NextFrame(step));
    EXPECT_EQ(step, 1.0 / 60.0);
    // The frame has to turn over before the recorded input is applied, as it did while recording,
    // or edges from the previous frame would still be set.
    Input::BeginFrame();
    player.ApplyInput();
    EXPECT_EQ(Now(), recorded[i]) << "frame " << i + 1;
  }
  double step;
  EXPECT_FALSE(player.NextFrame(step));
  // Each note must arrive exactly once and in the order it was made. The slider value was cast to
  // int, so -20.0 appears as -20.
  EXPECT_EQ(driven, (std::vector<std::string>{"slider sldMusic -20", "ads fill=0", "click btnSecret"}));
  StartLaunch();
}
