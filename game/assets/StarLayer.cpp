#include "game/assets/StarLayer.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/runtime/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StarField.h"
#include "engine/runtime/GameObject.h"
#include "game/assets/Paint.h"
#include "game/assets/PanelQuad.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
constexpr int kSize = 512;

uint32_t Next(uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}
float Unit(uint32_t& s) { return static_cast<float>(Next(s) & 0xffff) / 65535.0f; }

// Noise that repeats every `period` lattice cells, so the picture tiles.
float TileNoise(float x, float y, int period, float z) {
  auto wrap = [&](float v) { return std::fmod(std::fmod(v, static_cast<float>(period)) + period, static_cast<float>(period)); };
  float x0 = std::floor(x), y0 = std::floor(y);
  float fx = x - x0, fy = y - y0;
  auto at = [&](float cx, float cy) { return MeshBuilder::Noise(Vector3(wrap(cx), wrap(cy), z) * 1.0f); };
  // Noise sampled on wrapped integer points, blended by hand.
  auto s = [](float t) { return t * t * (3.0f - 2.0f * t); };
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  float ab = a + (b - a) * s(fx), cd = c + (d - c) * s(fx);
  return ab + (cd - ab) * s(fy);
}

// The back layer's soft violet and teal clouds at a picture point (u, v), alpha as their
// strength.
Color Cloud(float pu, float pv) {
  float u = pu * 4.0f, v = pv * 4.0f;
  float n = 0.6f * TileNoise(u, v, 4, 0.5f) + 0.3f * TileNoise(u * 2, v * 2, 8, 3.5f) +
            0.1f * TileNoise(u * 4, v * 4, 16, 7.5f);
  float m = TileNoise(u + 1.7f, v + 2.3f, 4, 9.5f);
  Color c = Paint::Mix(Paint::Hex(0x6a3cc8), Paint::Hex(0x1f8fa8), 0.5f + 0.5f * m);
  c.a = std::min(1.0f, std::max(0.0f, n) * 0.42f);
  return c;
}

std::shared_ptr<StarField> Make(bool front) {
  auto field = std::make_shared<StarField>();
  field->width = field->height = kSize;
  field->repeat = true;
  uint32_t seed = front ? 77u : 12345u;
  const Color tints[4] = {Paint::Hex(0xffffff), Paint::Hex(0xbfd4ff), Paint::Hex(0xfff0c8), Paint::Hex(0xffc8e6)};
  // One after the other, so every compiler makes the same sky.
  auto star = [&](float brightness, float radius, float spread, bool flare) {
    StarField::Star s;
    s.u = Unit(seed);
    s.v = Unit(seed);
    s.radius = radius + spread * Unit(seed);
    s.color = tints[Next(seed) % 4];
    s.brightness = brightness;
    s.flare = flare;
    field->stars.push_back(s);
  };
  if (!front) {
    // The clouds change slowly: a lattice of 16 points a tile blends them smoothly enough, and
    // a few large triangles cost a software rasterizer far less than many small ones.
    field->SetGlow(16, 16, Cloud);
    for (int i = 0; i < 900; ++i) {
      float a = Unit(seed), b = Unit(seed);
      star(0.25f + 0.6f * a * b, 0.6f, 0.5f, false);
    }
  } else {
    for (int i = 0; i < 140; ++i) {
      float b = 0.6f + 0.4f * Unit(seed);
      bool flare = i % 9 == 0;
      star(b, flare ? 1.6f : 0.9f, 0.7f, flare);
    }
  }
  return field;
}
}  // namespace

std::shared_ptr<StarField> StarLayer::Field(bool front) {
  static std::shared_ptr<StarField> back = Make(false);
  static std::shared_ptr<StarField> fore = Make(true);
  return front ? fore : back;
}

void StarLayer::Add(GameObject& layer, bool front) {
  static std::shared_ptr<Mesh> quad = MeshBuilder::Quad(1.0f, 1.0f);
  Material m;
  m.starField = Field(front);
  m.transparent = true;
  m.unlit = true;
  m.doubleSided = true;
  m.color = front ? Color{1.0f, 1.0f, 1.0f, 1.0f} : Color{0.9f, 0.9f, 1.0f, 0.9f};
  auto* mr = layer.AddComponent<MeshRenderer>(quad, m);
  mr->sortingOrder = front ? -9 : -10;
  Transform& t = layer.transform();
  if (t.localPosition() == Vector3(0.0f) && t.localScale() == Vector3(1.0f)) {
    // A camera of 60 degrees sees 1.155 x depth from top to bottom; portrait screens are narrower.
    float z = front ? 45.0f : 60.0f;
    float h = 1.155f * z * 1.15f;
    t.SetLocalPosition({0.0f, 0.0f, z});
    t.SetLocalScale({h * 0.75f, h, 1.0f});
  }
  // Stars stay round: as many texture repeats across as the quad's shape asks for.
  Vector3 s = t.localScale();
  float across = front ? 1.2f : 1.6f;
  mr->material.mainTextureScale = Vector2(across, across * (std::fabs(s.x) > 1e-4f ? s.y / s.x : 1.0f));
}

void StarLayer::AddPanel(GameObject& panel, bool front) {
  Material m;
  m.starField = Field(front);
  m.transparent = true;
  m.unlit = true;
  m.doubleSided = true;
  auto* mr = panel.AddComponent<MeshRenderer>(MeshBuilder::Quad(1.0f, 1.0f), m);
  mr->sortingOrder = front ? -9 : -10;
  RectTransform::Of(panel);
  panel.AddComponent<PanelQuad>()->repeatsAcross = front ? 1.2f : 1.6f;
}
