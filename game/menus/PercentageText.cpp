#include "game/menus/PercentageText.h"

#include <algorithm>
#include <cmath>

namespace {
// Nearest whole number, halfway to the even one, whatever rounding mode is set.
float RoundHalfEven(float x) {
  float lower = std::floor(x);
  float diff = x - lower;
  if (diff > 0.5f) return lower + 1.0f;
  if (diff < 0.5f) return lower;
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}
}  // namespace

std::string PercentageText(float v) {
  // Single precision throughout, as the labels have always been worked out.
  float p = (v + 80.0f) / 80.0f;
  if (std::isnan(p)) p = 0.0f;
  p = std::clamp(p, 0.0f, 1.0f);
  p = p * 100.0f;
  long whole = static_cast<long>(RoundHalfEven(p));
  return std::to_string(whole) + " %";
}

float RoundToWholeDecibels(float x) {
  if (!std::isfinite(x)) return x;
  return RoundHalfEven(x);
}
