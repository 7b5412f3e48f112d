/*
 * Turns packed hex values into float colours and blends or scales them.
 */
#pragma once
// Colour helpers for the game's procedural looks.
#include <algorithm>
#include <cstdint>

#include "engine/math/Color.h"

namespace Paint {

// 0xff8a14 gives 1, 138/255 and 20/255.
inline engine::Color Hex(uint32_t rgb, float a = 1.0f) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}
// Clamping t keeps the result between a and b.
inline engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Alpha is kept, so only brightness changes.
inline engine::Color Scale(const engine::Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace Paint
