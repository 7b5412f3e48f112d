#include "game/assets/UiLooks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/SpriteLibrary.h"
#include "engine/render/StarField.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Distance from a point to a rounded rectangle's edge (negative inside).
float RoundedBox(float x, float y, float halfW, float halfH, float radius) {
  float qx = std::fabs(x) - (halfW - radius), qy = std::fabs(y) - (halfH - radius);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// size x size pixels, a rounded box with the given corner radius; shade(y01, edge) gives the
// colour inside, where y01 runs 0 at the top to 1 at the bottom and edge is the distance in.
template <class F>
std::shared_ptr<Texture> Box(int size, float radius, F&& shade) {
  auto t = Texture::Generate(size, size, [&](int x, int y) {
    float cx = x + 0.5f - size * 0.5f, cy = y + 0.5f - size * 0.5f;
    float d = RoundedBox(cx, cy, size * 0.5f - 1.0f, size * 0.5f - 1.0f, radius);
    Color c = shade((y + 0.5f) / size, -d);
    c.a *= Coverage(d);
    return c;
  });
  t->repeat = false;
  return t;
}

}  // namespace

void UiLooks::Install() {
  // Buttons: bright top, a darker lip at the bottom, a fine light edge.
  auto button = Box(96, 34.0f, [](float y, float edge) {
    float shade = 1.0f - 0.22f * y;
    if (y > 0.86f) shade *= 0.78f;
    if (edge < 3.0f) shade = std::min(1.0f, shade + 0.18f);
    return Color{shade, shade, shade, 1.0f};
  });
  SpriteLibrary::Register("ui/button", {button, 40, 40, 40, 40, 1.0f});

  // Panels: an even face and a light rim.
  auto panel = Box(96, 36.0f, [](float y, float edge) {
    float shade = 0.92f - 0.08f * y;
    if (edge < 4.0f) shade = 1.0f;
    return Color{shade, shade, shade, 1.0f};
  });
  SpriteLibrary::Register("ui/panel", {panel, 42, 42, 42, 42, 1.0f});

  // Bars: a pill with a soft highlight along its top.
  auto bar = Box(64, 31.0f, [](float y, float) {
    float shade = y < 0.35f ? 1.0f : 0.86f - 0.1f * y;
    return Color{shade, shade, shade, 1.0f};
  });
  SpriteLibrary::Register("ui/bar", {bar, 30, 30, 30, 30, 0.6f});

  // A plain disc and a soft glow.
  auto round = Box(64, 31.5f, [](float, float) { return Color::White(); });
  SpriteLibrary::Register("ui/round", {round, 0, 0, 0, 0, 1.0f});
  auto glow = Texture::Generate(64, 64, [](int x, int y) {
    float dx = (x + 0.5f) / 32.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
    float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
    return Color{1.0f, 1.0f, 1.0f, a * a};
  });
  glow->repeat = false;
  SpriteLibrary::Register("ui/glow", {glow, 0, 0, 0, 0, 1.0f});

  // A night sky for full-screen backgrounds: deep violet above, navy below, with a few stars,
  // drawn as a gradient and soft lights rather than a picture the size of the screen.
  uint32_t seed = 99u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
  };
  auto sky = std::make_shared<StarField>();
  sky->width = 270;
  sky->height = 480;
  sky->repeat = false;
  const Color top{0.16f, 0.07f, 0.3f, 1.0f}, bottom{0.02f, 0.04f, 0.13f, 1.0f};
  sky->SetGlow(1, 1, [&](float, float v) {
    return Color{top.r + (bottom.r - top.r) * v, top.g + (bottom.g - top.g) * v, top.b + (bottom.b - top.b) * v, 1.0f};
  });
  for (int i = 0; i < 90; ++i) {
    StarField::Star s;
    s.u = next();
    s.v = next();
    s.brightness = 0.3f + 0.7f * next();
    s.radius = 1.155f;  // exp(-1.2 d^2) with d in picture pixels
    sky->stars.push_back(s);
  }
  SpriteLibrary::Register("ui/backdrop", {nullptr, 0, 0, 0, 0, 1.0f, sky});

  // The shop's stand-in for a ship not yet owned: a saucer's outline with its dome.
  auto ufo = Texture::Generate(256, 256, [](int x, int y) {
    float px = x + 0.5f - 128.0f, py = 128.0f - (y + 0.5f);
    float saucer = std::sqrt((px / 120.0f) * (px / 120.0f) + (py / 34.0f) * (py / 34.0f)) - 1.0f;
    float dx = px / 58.0f, dy = (py - 22.0f) / 62.0f;
    float dome = py > 10.0f ? std::sqrt(dx * dx + dy * dy) - 1.0f : 1.0f;
    float d = std::min(saucer * 34.0f, dome * 58.0f);
    return Color{1.0f, 1.0f, 1.0f, std::clamp(0.5f - d, 0.0f, 1.0f)};
  });
  ufo->repeat = false;
  SpriteLibrary::Register("placeholder_ufo", {ufo, 0, 0, 0, 0, 1.0f});

  SpriteLibrary::defaultButtonSprite = "ui/button";
  SpriteLibrary::defaultBarSprite = "ui/bar";
}
