#include "game/assets/StarLayer.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/runtime/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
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

void AddStar(std::vector<float>& rgb, std::vector<float>& alpha, float cx, float cy, float radius, const Color& c,
             float brightness, bool flare) {
  int r = static_cast<int>(std::ceil(radius * (flare ? 4.0f : 2.0f)));
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      float px = std::floor(cx) + dx + 0.5f - cx, py = std::floor(cy) + dy + 0.5f - cy;
      float d = std::sqrt(px * px + py * py) / radius;
      float v = std::exp(-d * d * 1.6f) * brightness;
      if (flare) {
        float cross = std::exp(-std::fabs(px) * 2.2f) * std::exp(-std::fabs(py) / (radius * 2.5f)) +
                      std::exp(-std::fabs(py) * 2.2f) * std::exp(-std::fabs(px) / (radius * 2.5f));
        v += cross * 0.45f * brightness;
      }
      if (v < 0.004f) continue;
      int x = ((static_cast<int>(std::floor(cx)) + dx) % kSize + kSize) % kSize;
      int y = ((static_cast<int>(std::floor(cy)) + dy) % kSize + kSize) % kSize;
      size_t i = static_cast<size_t>(y) * kSize + x;
      rgb[i * 3] += c.r * v;
      rgb[i * 3 + 1] += c.g * v;
      rgb[i * 3 + 2] += c.b * v;
      alpha[i] += v;
    }
  }
}

std::shared_ptr<engine::Texture> Make(bool front) {
  std::vector<float> rgb(static_cast<size_t>(kSize) * kSize * 3, 0.0f);
  std::vector<float> alpha(static_cast<size_t>(kSize) * kSize, 0.0f);
  uint32_t seed = front ? 77u : 12345u;
  const Color tints[4] = {Paint::Hex(0xffffff), Paint::Hex(0xbfd4ff), Paint::Hex(0xfff0c8), Paint::Hex(0xffc8e6)};
  if (!front) {
    // Soft violet and teal clouds.
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        float u = x / static_cast<float>(kSize) * 4.0f, v = y / static_cast<float>(kSize) * 4.0f;
        float n = 0.6f * TileNoise(u, v, 4, 0.5f) + 0.3f * TileNoise(u * 2, v * 2, 8, 3.5f) +
                  0.1f * TileNoise(u * 4, v * 4, 16, 7.5f);
        float m = TileNoise(u + 1.7f, v + 2.3f, 4, 9.5f);
        float cloud = std::max(0.0f, n) * 0.42f;
        Color c = Paint::Mix(Paint::Hex(0x6a3cc8), Paint::Hex(0x1f8fa8), 0.5f + 0.5f * m);
        size_t i = static_cast<size_t>(y) * kSize + x;
        rgb[i * 3] += c.r * cloud;
        rgb[i * 3 + 1] += c.g * cloud;
        rgb[i * 3 + 2] += c.b * cloud;
        alpha[i] += cloud;
      }
    }
    for (int i = 0; i < 900; ++i) {
      float b = 0.25f + 0.6f * Unit(seed) * Unit(seed);
      AddStar(rgb, alpha, Unit(seed) * kSize, Unit(seed) * kSize, 0.6f + 0.5f * Unit(seed), tints[Next(seed) % 4], b,
              false);
    }
  } else {
    for (int i = 0; i < 140; ++i) {
      float b = 0.6f + 0.4f * Unit(seed);
      bool flare = i % 9 == 0;
      AddStar(rgb, alpha, Unit(seed) * kSize, Unit(seed) * kSize, (flare ? 1.6f : 0.9f) + 0.7f * Unit(seed),
              tints[Next(seed) % 4], b, flare);
    }
  }
  std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4);
  for (size_t i = 0; i < alpha.size(); ++i) {
    float a = std::min(1.0f, alpha[i]);
    // Colour without its alpha (the blend multiplies it back in).
    float k = alpha[i] > 1e-4f ? 1.0f / alpha[i] : 0.0f;
    px[i * 4] = engine::Texture::ToByte(rgb[i * 3] * k);
    px[i * 4 + 1] = engine::Texture::ToByte(rgb[i * 3 + 1] * k);
    px[i * 4 + 2] = engine::Texture::ToByte(rgb[i * 3 + 2] * k);
    px[i * 4 + 3] = engine::Texture::ToByte(a);
  }
  auto t = engine::Texture::FromPixels(kSize, kSize, std::move(px));
  t->repeat = true;
  t->mipmaps = true;
  return t;
}
}  // namespace

std::shared_ptr<engine::Texture> StarLayer::Texture(bool front) {
  static std::shared_ptr<engine::Texture> back = Make(false);
  static std::shared_ptr<engine::Texture> fore = Make(true);
  return front ? fore : back;
}

void StarLayer::Add(GameObject& layer, bool front) {
  static std::shared_ptr<Mesh> quad = MeshBuilder::Quad(1.0f, 1.0f);
  Material m;
  m.mainTexture = Texture(front);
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
  m.mainTexture = Texture(front);
  m.transparent = true;
  m.unlit = true;
  m.doubleSided = true;
  auto* mr = panel.AddComponent<MeshRenderer>(MeshBuilder::Quad(1.0f, 1.0f), m);
  mr->sortingOrder = front ? -9 : -10;
  RectTransform::Of(panel);
  panel.AddComponent<PanelQuad>()->repeatsAcross = front ? 1.2f : 1.6f;
}
