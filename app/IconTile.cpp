/*
 * Averages a square RGBA picture down by a whole factor, and multiplies its alpha by how far a
 * rounded square covers each pixel. Pixels are four bytes each, row after row.
 */
#include "app/IconTile.h"

#include <algorithm>
#include <cmath>

std::vector<uint8_t> IconTile::Shrink(const std::vector<uint8_t>& rgba, int size, int factor) {
  std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
  const size_t bigRow = static_cast<size_t>(size) * factor;
  // A factor below 1 or too short a picture gives an all-zero, fully transparent result.
  if (factor < 1 || rgba.size() < bigRow * bigRow * 4) return out;
  const unsigned n = static_cast<unsigned>(factor * factor);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      unsigned sum[4] = {0, 0, 0, 0};
      for (int by = 0; by < factor; ++by) {
        const uint8_t* p = &rgba[((static_cast<size_t>(y) * factor + by) * bigRow + static_cast<size_t>(x) * factor) * 4];
        for (int bx = 0; bx < factor; ++bx, p += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      }
      uint8_t* o = &out[(static_cast<size_t>(y) * size + x) * 4];
      // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 3, not 2.
      for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

float IconTile::Coverage(int x, int y, int size) {
  const float margin = size / 16.0f;
  const float half = size * 0.5f - margin;
  const float radius = size * 0.19f;
  // Distance from the pixel's centre to the rounded square's edge (negative inside).
  float px = std::fabs(x + 0.5f - size * 0.5f) - (half - radius);
  float py = std::fabs(y + 0.5f - size * 0.5f) - (half - radius);
  float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f) - radius;
  // At size 64 the left edge lies at x = 4: halfway down, pixel 3 is 0.5 outside and gets 0, pixel
  // 4 gets 1.
  return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

void IconTile::Cut(std::vector<uint8_t>& rgba, int size) {
  if (rgba.size() < static_cast<size_t>(size) * size * 4) return;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint8_t& a = rgba[(static_cast<size_t>(y) * size + x) * 4 + 3];
      a = static_cast<uint8_t>(std::lround(a * Coverage(x, y, size)));
    }
  }
}
