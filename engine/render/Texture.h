#pragma once
// An RGBA picture made in code. Pixel row 0 is texture row v = 0. The pixels stay on the CPU
// side; the renderer uploads them the first time they are drawn (never when headless).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class Texture {
 public:
  Texture(int width, int height, std::vector<uint8_t> rgba);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba) {
    return std::make_shared<Texture>(width, height, std::move(rgba));
  }
  // A picture filled by a function of the pixel (x, y).
  template <class F>
  static std::shared_ptr<Texture> Generate(int width, int height, F&& pixel) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        Color c = pixel(x, y);
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
      }
    }
    return FromPixels(width, height, std::move(rgba));
  }
  static uint8_t ToByte(float v) {
    v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Replaces the pixels (same size or not); the next draw uploads them again.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);

  // Sampling: smooth (linear) or blocky; repeat or clamp at the edges; mipmaps for pictures
  // drawn much smaller than they are (tiled star layers).
  bool smooth = true;
  bool repeat = true;
  bool mipmaps = false;

  // Renderer side.
  unsigned glId = 0;
  unsigned uploadedVersion = 0;
  unsigned glGeneration = 0;  // the renderer context glId belongs to
  unsigned version() const { return version_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  unsigned version_ = 1;
};

}  // namespace engine
