#pragma once
// The icon's picture work on the CPU: the big drawing shrunk to the icon's size, then cut to a
// rounded tile with soft edges, so the desktop shows it on any background.
#include <cstdint>
#include <vector>

class IconTile {
 public:
  // `rgba` is (size * factor) pixels square; each output pixel is the mean of its factor x
  // factor block.
  static std::vector<uint8_t> Shrink(const std::vector<uint8_t>& rgba, int size, int factor);
  // Makes the pixels outside a rounded square transparent and blends its edge over one pixel.
  // The tile leaves a margin of about a sixteenth of the size on each side.
  static void Cut(std::vector<uint8_t>& rgba, int size);
  // How much of pixel (x, y) the tile covers, 0 to 1.
  static float Coverage(int x, int y, int size);
};
