#pragma once
// A picture of round lights over a soft glow, made to be drawn rather than sampled: the glow is a
// small lattice of colours blended between its points, the lights are drawn one by one as soft
// sprites. A material or a screen sprite that carries one shows it where a texture would be, with
// the same texture offset and tiling, so scrolling it costs no more than moving a few hundred
// small quads, at any screen size. Nothing here touches GL; the renderer uploads it when drawn.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class StarField {
 public:
  // One light. Its place is in picture coordinates (0 to 1, v = 0 at row 0, as a texture's),
  // its size in picture pixels of the nominal size below.
  struct Star {
    float u = 0.0f, v = 0.0f;
    float radius = 1.0f;      // brightness falls to exp(-1.6) at this distance
    Color color = Color::White();
    float brightness = 1.0f;  // the light's alpha at its middle
    bool flare = false;       // a thin cross through it, four radii long
  };

  // The picture the field stands for, in pixels: star radii are measured in them.
  int width = 512;
  int height = 512;
  // Wraps at the edges (a tiling sky) or ends there (a backdrop).
  bool repeat = true;

  // The glow: (glowColumns + 1) x (glowRows + 1) straight RGBA colours at the lattice points
  // u = i / glowColumns, v = j / glowRows, row by row from v = 0. A repeating field's last column
  // and row repeat its first. Empty: no glow.
  int glowColumns = 0;
  int glowRows = 0;
  std::vector<uint8_t> glow;
  std::vector<Star> stars;

  bool hasGlow() const { return glowColumns > 0 && glowRows > 0 && !glow.empty(); }
  // Replaces the glow with colour(u, v) taken at every lattice point.
  template <class F>
  void SetGlow(int columns, int rows, F&& colour) {
    glowColumns = columns;
    glowRows = rows;
    glow.assign(static_cast<std::size_t>(columns + 1) * (rows + 1) * 4, 0);
    for (int j = 0; j <= rows; ++j) {
      for (int i = 0; i <= columns; ++i) {
        int si = repeat && i == columns ? 0 : i, sj = repeat && j == rows ? 0 : j;
        Color c = colour(static_cast<float>(si) / columns, static_cast<float>(sj) / rows);
        uint8_t* p = &glow[(static_cast<std::size_t>(j) * (columns + 1) + i) * 4];
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
      }
    }
    ++version_;
  }
  void MarkChanged() { ++version_; }
  unsigned version() const { return version_; }

  // Renderer side.
  unsigned glowTexture = 0;
  unsigned starVao = 0;
  unsigned starVbo = 0;
  unsigned starIbo = 0;
  unsigned starPointVao = 0;  // the same lights, one vertex each (point sprites)
  unsigned uploadedVersion = 0;
  unsigned glGeneration = 0;
  unsigned plainStars = 0;  // uploaded plain lights first, then the flares
  // The uploaded lights' v, rising within each group: a row of tiles draws only its lights.
  std::vector<float> uploadedV;

  StarField() = default;
  ~StarField();
  StarField(const StarField&) = delete;
  StarField& operator=(const StarField&) = delete;

 private:
  static uint8_t ToByte(float v) {
    v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
  }
  unsigned version_ = 1;
};

}  // namespace engine
