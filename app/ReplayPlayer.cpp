/*
 * Feeds recorded frames back into the engine. NextFrame decodes one frame into `frame_` and hands
 * out its step; ApplyInput then pushes that same frame's changes into Input and Screen and calls
 * the driver hooks, so it belongs once after each successful NextFrame.
 */
#include "app/ReplayPlayer.h"

#include "app/ReplayButtons.h"
#include "engine/input/Input.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"

using namespace engine;

ReplayPlayer::ReplayPlayer(ReplayReader reader, DriverHooks hooks)
    : reader_(std::move(reader)), hooks_(std::move(hooks)) {}

bool ReplayPlayer::NextFrame(double& step) {
  if (!reader_.Next(frame_)) return false;
  step = frame_.step;
  seconds_ += step;
  return true;
}

void ReplayPlayer::ApplyInput() {
  const ReplayFrame& f = frame_;
  if (f.pointer) Input::SetMousePosition(f.pointer->x, f.pointer->y);
  if (f.buttons) {
    // Edge bits are masked off, since ReplayButtonCalls starts from the held buttons alone.
    uint16_t held = CurrentReplayButtons() & 7;
    // The reader checked the frames against the recorded held buttons, which these are.
    if (auto calls = ReplayButtonCalls(held, *f.buttons)) {
      for (const ReplayButtonCall& c : *calls) Input::SetMouseButton(c.button, c.held);
    }
  }
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    if (f.keys & (1u << k)) Input::PressKey(static_cast<Key>(k));
  }
  // An empty list is still applied: it means the touches have gone.
  if (f.touches) Input::SetTouches(*f.touches);
  if (f.screen) Screen::SetSize(f.screen->first, f.screen->second);
  if (f.focused) Screen::SetFocused(*f.focused);
  for (const ReplayEvent& e : f.events) {
    switch (e.kind) {
      case ReplayEvent::Kind::Slider:
        // Hooks are optional; an event without one is skipped.
        if (hooks_.slider) hooks_.slider(e.text, e.value);
        break;
      case ReplayEvent::Kind::AdSettings:
        if (hooks_.ads) hooks_.ads(e.text);
        break;
      case ReplayEvent::Kind::Click:
        if (hooks_.click) hooks_.click(e.text);
        break;
    }
  }
}
