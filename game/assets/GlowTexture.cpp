/*
 * Makes one 64 by 64 white texture on the first call and returns that same shared one afterwards.
 */
#include "game/assets/GlowTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

using namespace engine;

std::shared_ptr<Texture> GlowTexture() {
  static std::shared_ptr<Texture> t = [] {
    const int n = 64;
    auto tex = Texture::Generate(n, n, [&](int x, int y) {
      // Texel centres map into -1..1: x = 0 gives -0.984.
      float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
      float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      return Color{1.0f, 1.0f, 1.0f, a * a * 0.9f};
    });
    tex->repeat = false;
    return tex;
  }();
  return t;
}
