#pragma once
// The mouse buttons of a replay frame, packed as the frame left them: held (bits 0-2), went
// down (bits 3-5), went up (bits 6-8). Played back through the same calls the platform makes.
#include <cstdint>
#include <optional>
#include <vector>

inline constexpr uint16_t kReplayButtonBits = 0x1ff;

struct ReplayButtonCall {
  int button = 0;
  bool held = false;
  bool operator==(const ReplayButtonCall&) const = default;
};

// The buttons as Input holds them now.
uint16_t CurrentReplayButtons();
// Whether the frame changed them: any edge, or another held set than `heldBefore`.
inline bool ReplayButtonsChanged(uint16_t heldBefore, uint16_t now) { return now != (heldBefore & 7); }

// The Input::SetMouseButton calls that take the buttons from a frame's start, with `heldBefore`
// held (bits 0-2) and no edges, to `to`; nothing when no calls can end there.
std::optional<std::vector<ReplayButtonCall>> ReplayButtonCalls(uint16_t heldBefore, uint16_t to);
