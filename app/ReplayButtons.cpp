/*
 * Packs the mouse button state that Input holds into nine bits, and turns such a packed value back
 * into the button calls that reproduce it.
 */
#include "app/ReplayButtons.h"

#include "engine/input/Input.h"

uint16_t CurrentReplayButtons() {
  uint16_t bits = 0;
  for (int b = 0; b < 3; ++b) {
    if (engine::Input::GetMouseButton(b)) bits |= 1u << b;
    if (engine::Input::GetMouseButtonDown(b)) bits |= 1u << (3 + b);
    if (engine::Input::GetMouseButtonUp(b)) bits |= 1u << (6 + b);
  }
  return bits;
}

std::optional<std::vector<ReplayButtonCall>> ReplayButtonCalls(uint16_t heldBefore, uint16_t to) {
  if (to & ~kReplayButtonBits) return std::nullopt;
  std::vector<ReplayButtonCall> calls;
  for (int b = 0; b < 3; ++b) {
    bool before = heldBefore & (1u << b);
    bool held = to & (1u << b);
    bool down = to & (1u << (3 + b));
    bool up = to & (1u << (6 + b));
    if (!down && !up) {
      // Without an edge the held state cannot have moved, so a mismatch has no call sequence.
      if (held != before) return std::nullopt;
    } else if (down && !up) {
      if (before || !held) return std::nullopt;
      calls.push_back({b, true});
    } else if (!down && up) {
      if (!before || held) return std::nullopt;
      calls.push_back({b, false});
    } else {
      // Both edges in one frame: a click (or a let-go and press) inside the frame.
      calls.push_back({b, !before});
      calls.push_back({b, before});
      // With the button up before, 72 (down and up edges, not held) gives press and release; 73
      // (held as well) needs this third call, a press.
      if (held != before) calls.push_back({b, held});
    }
  }
  return calls;
}
