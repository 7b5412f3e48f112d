#include "game/assets/MeteorVisuals.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/render/MeshBuilder.h"
#include "engine/render/Texture.h"
#include "game/assets/FaceCamera.h"
#include "game/assets/ParticleLook.h"
#include "game/assets/Paint.h"
#include "game/assets/Tumble.h"
#include "game/assets/VisualPart.h"

using namespace engine;

namespace {
constexpr int kShapes = 4;

std::shared_ptr<Mesh> Rock(int shape) {
  auto m = MeshBuilder::Sphere(0.85f, 14, 20);
  const Vector3 seed(shape * 3.7f, shape * 1.3f, shape * 5.1f);
  MeshBuilder::Displace(*m, [&](const Vector3& p) {
    Vector3 q = p + seed;
    return 0.22f * MeshBuilder::Noise(q * 1.6f) + 0.08f * MeshBuilder::Noise(q * 4.0f);
  });
  const Color rock = Paint::Hex(0x6a5448), ash = Paint::Hex(0x3b302c), ember = Paint::Hex(0xff7a2a);
  MeshBuilder::Paint(*m, [&](const Vertex& v) {
    float r = glm::length(v.position);
    float n = 0.5f + 0.5f * MeshBuilder::Noise((v.position + seed) * 3.0f);
    Color c = Paint::Mix(rock, ash, n);
    // The hollows glow like embers.
    return r < 0.78f ? Paint::Mix(c, ember, std::min(1.0f, (0.78f - r) * 6.0f)) : c;
  });
  return m;
}

const std::array<std::shared_ptr<Mesh>, kShapes>& Rocks() {
  static const std::array<std::shared_ptr<Mesh>, kShapes> rocks = [] {
    std::array<std::shared_ptr<Mesh>, kShapes> r;
    // Rocks fly by a few dozen pixels across, where fewer triangles show the same lumps.
    for (int i = 0; i < kShapes; ++i) r[i] = MeshBuilder::WithCoarse([i] { return Rock(i); }, 0.6f, 160.0f);
    return r;
  }();
  return rocks;
}

std::shared_ptr<Mesh> HazePlate() {
  static std::shared_ptr<Mesh> plate = MeshBuilder::GlowOctagon(3.4f, 3.4f);
  return plate;
}

int gNext = 0;
}  // namespace

void MeteorVisuals::Add(GameObject& meteor) {
  const int shape = gNext++ % kShapes;
  Material rock;
  rock.specular = 0.15f;
  rock.shininess = 10.0f;
  rock.emissive = {0.12f, 0.03f, 0.0f, 0.0f};
  rock.rim = {1.0f, 0.45f, 0.1f, 1.0f};
  rock.rimPower = 2.2f;
  // The rock's body matches a sphere collider of radius 0.7; its lumps stand a little out.
  GameObject& model = VisualPart::Add(meteor, "MeteorModel", Rocks()[shape], rock, Vector3(0.0f), IdentityRotation(),
                                      Vector3(0.8f));
  Tumble* spin = model.AddComponent<Tumble>();
  spin->axis = Vector3(0.4f + 0.2f * shape, 1.0f, 0.3f - 0.15f * shape);
  spin->degreesPerSecond = 70.0f + 25.0f * shape;
  // A hot haze behind the rock, turned to the camera.
  Material haze;
  haze.transparent = true;
  haze.unlit = true;
  haze.roundGlow = true;
  haze.color = {1.0f, 0.45f, 0.12f, 0.8f};
  GameObject& glow = VisualPart::Add(meteor, "MeteorGlow", HazePlate(), haze, {0.0f, 0.0f, 0.6f}, IdentityRotation(),
                                     Vector3(0.85f));
  glow.AddComponent<FaceCamera>();

  // Embers streaming off the hot rock: a few dozen, a little larger and brighter each, show the
  // same trail as twice as many at half the pixels a software rasterizer has to blend.
  const ParticleLook trail{.duration = 1.0f, .loop = true, .lifetime = {0.2f, 0.4f}, .speed = {0.2f, 0.9f},
                           .size = {0.8f, 1.3f}, .colorA = {1.0f, 0.45f, 0.1f, 0.8f}, .colorB = {1.0f, 0.8f, 0.3f, 0.7f},
                           .gravity = 0.0f, .maxParticles = 40, .bursts = {}, .rateOverTime = 90.0f, .shapeRadius = 0.6f,
                           .drag = 0.0f, .sizeAtEnd = 0.15f, .alphaAtEnd = 0.0f, .additive = true,
                           .seed = static_cast<uint32_t>(shape + 11)};
  trail.AddTo(VisualPart::Pivot(meteor, "MeteorTrail"));
}
