/*
 * Builds the ships' meshes in code, keeps them by id and dresses ship objects with them. Add takes
 * a set from MeshesFor, which runs the matching builder twice on first use, once at full detail
 * and once coarser. It then hangs hull, lights, engine glow and dome under one pivot and places
 * the cat by the dome's height and radius. HullPoints and HalfWidth read the same stored hull, so
 * collider and model agree. The meshes are shared between ships of one id, so changing one changes
 * them all.
 */
#include "game/assets/ShipVisuals.h"

#include <cmath>
#include <map>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/runtime/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "game/assets/CatVisuals.h"
#include "game/assets/FaceCamera.h"
#include "game/assets/Paint.h"
#include "game/assets/Pulse.h"
#include "game/assets/VisualPart.h"

using namespace engine;

namespace {
constexpr float kPi = 3.14159265f;
// A ship in play shows about a hundred pixels across, where a third of its segments look the same.
constexpr float kCoarseShare = 0.3f;
constexpr float kCoarseBelowPixels = 260.0f;

// Applies scale first, then rotation, then the move, so the offset is neither scaled nor turned.
Matrix4 Place(const Vector3& at, const Vector3& scale = Vector3(1.0f), const Quaternion& rot = IdentityRotation()) {
  return glm::translate(Matrix4(1.0f), at) * glm::mat4_cast(rot) * glm::scale(Matrix4(1.0f), scale);
}

// Angle about the y axis in -pi..pi, with a jump at negative x that patterns built on it have to
// hide.
float AngleOf(const Vector3& p) { return std::atan2(p.z, p.x); }

// What a builder hands over. Both meshes must be set, since MeshesFor writes through them, and
// domeY and domeRadius should match the collar the builder adds.
struct ShipMeshes {
  std::shared_ptr<Mesh> hull;
  std::shared_ptr<Mesh> lights;
  Color lightColor;
  float domeY = 0.5f;     // where the dome's rim sits
  float domeRadius = 0.8f;
};

// A ring of glowing bulbs.
std::shared_ptr<Mesh> Bulbs(int count, float radius, float y, float size, const Color& c) {
  auto m = std::make_shared<Mesh>();
  auto bulb = MeshBuilder::Sphere(size, 6, 8, c);
  for (int i = 0; i < count; ++i) {
    float a = 2.0f * kPi * (i + 0.5f) / count;
    m->Append(*bulb, Place({radius * std::cos(a), y, radius * std::sin(a)}));
  }
  return m;
}

// The collar where the glass meets the hull.
void AddCollar(Mesh& hull, float y, float radius, const Color& c) {
  std::vector<Vector3> ring;
  // 41 points for 40 steps: the last repeats the first, which closes the ring.
  for (int i = 0; i <= 40; ++i) {
    float a = 2.0f * kPi * i / 40;
    ring.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
  }
  hull.Append(*MeshBuilder::Tube(ring, [](float) { return 0.07f; }, 8, c));
}

ShipMeshes Orange() {
  ShipMeshes s;
  s.hull = std::make_shared<Mesh>();
  const Color peel = Paint::Hex(0xff8a14), peelDark = Paint::Hex(0xe8650a);
  auto fruit = MeshBuilder::Sphere(1.45f, 28, 40, peel);
  // Squashes the sphere from 1.45 to 0.725 high. The normals no longer fit the flatter surface, so
  // they are recalculated before the pores are pressed in.
  for (Vertex& v : fruit->vertices) v.position.y *= 0.5f;
  fruit->RecalculateNormals();
  // Pores of the peel.
  MeshBuilder::Displace(*fruit, [](const Vector3& p) { return 0.018f * MeshBuilder::Noise(p * 14.0f); });
  MeshBuilder::Paint(*fruit, [&](const Vertex& v) {
    float n = 0.5f + 0.5f * MeshBuilder::Noise(v.position * 6.0f);
    return Paint::Mix(peel, peelDark, n * 0.7f);
  });
  s.hull->Append(*fruit);
  // The cut rim shows the fruit's segments.
  auto rim = MeshBuilder::Lathe({{1.38f, -0.07f}, {1.6f, -0.035f}, {1.62f, 0.0f}, {1.6f, 0.035f}, {1.38f, 0.07f}}, 60,
                                Paint::Hex(0xffb23a));
  MeshBuilder::Paint(*rim, [](const Vertex& v) {
    // Twelve segments round the rim. Adding 1 keeps fmod's input positive for negative angles.
    // Angle 0 gives 12, remainder 0, a pale line; 15 degrees gives 12.5, remainder 0.5, plain
    // flesh.
    float segments = std::fmod((AngleOf(v.position) / (2.0f * kPi) + 1.0f) * 12.0f, 1.0f);
    return segments < 0.09f ? Paint::Hex(0xfff2d0) : Paint::Hex(0xffa626);
  });
  s.hull->Append(*rim);
  // Stem and a leaf beside the dome.
  auto leaf = MeshBuilder::Sphere(0.32f, 8, 12, Paint::Hex(0x3f9a2e));
  s.hull->Append(*leaf, Place({0.95f, 0.5f, 0.25f}, {1.0f, 0.18f, 0.45f}, Euler(0.0f, 35.0f, -18.0f)));
  s.hull->Append(*MeshBuilder::Sphere(0.08f, 6, 8, Paint::Hex(0x5b3a1a)), Place({0.72f, 0.57f, 0.1f}));
  AddCollar(*s.hull, 0.55f, 0.8f, Paint::Hex(0xd9dde6));
  s.lightColor = Paint::Hex(0xfff07a);
  s.lights = Bulbs(10, 1.52f, -0.1f, 0.075f, s.lightColor);
  s.domeY = 0.55f;
  s.domeRadius = 0.8f;
  return s;
}

ShipMeshes Watermelon() {
  ShipMeshes s;
  s.hull = std::make_shared<Mesh>();
  const Color light = Paint::Hex(0x77c54a), dark = Paint::Hex(0x1f6e2c);
  // The rind: a flat dome with wavy stripes.
  std::vector<Vector2> top;
  // A quarter ellipse from the rim at (1.7, 0.12) up to the pole at height 0.6.
  for (int i = 0; i <= 14; ++i) {
    float a = 0.5f * kPi * i / 14;
    top.emplace_back(1.7f * std::cos(a), 0.12f + 0.48f * std::sin(a));
  }
  // The cosine of a float quarter turn is not exactly 0, so the last point is pinned to the axis.
  top.back().x = 0.0f;
  auto rind = MeshBuilder::Lathe(top, 48, light);
  MeshBuilder::Paint(*rind, [&](const Vertex& v) {
    float a = AngleOf(v.position);
    // The angle is multiplied by whole numbers, 9 and 3, so the stripes meet where it jumps from
    // pi to -pi.
    float wave = std::sin(a * 9.0f + std::sin(v.position.y * 14.0f + a * 3.0f) * 0.9f);
    return wave > 0.15f ? dark : light;
  });
  s.hull->Append(*rind);
  // The flesh band: red with a pale rind line at its top and black seeds.
  auto flesh = MeshBuilder::Lathe({{1.7f, 0.12f}, {1.72f, 0.09f}, {1.72f, -0.18f}, {1.3f, -0.36f}, {0.0f, -0.4f}}, 48,
                                  Paint::Hex(0xf0405a));
  MeshBuilder::Paint(*flesh, [](const Vertex& v) {
    return v.position.y > 0.07f ? Paint::Hex(0xe8f5c8) : Paint::Hex(0xf0405a);
  });
  s.hull->Append(*flesh);
  auto seed = MeshBuilder::Sphere(0.055f, 6, 8, Paint::Hex(0x1a1010));
  // Odd seeds sit in the upper row and are shifted by 0.1 radians, so the two rows look uneven.
  // The radius 1.735 is just outside the flesh's 1.72, which leaves more than half of each seed
  // showing.
  for (int i = 0; i < 18; ++i) {
    float a = 2.0f * kPi * i / 18 + (i % 2) * 0.1f;
    float y = (i % 2) ? -0.02f : -0.11f;
    float r = 1.735f;
    s.hull->Append(*seed, Place({r * std::cos(a), y, r * std::sin(a)}, {1.0f, 1.6f, 1.0f}, Euler(0.0f, -a * 180.0f / kPi, 0.0f)));
  }
  AddCollar(*s.hull, 0.55f, 0.78f, Paint::Hex(0xdfe6dd));
  s.lightColor = Paint::Hex(0xff9ad2);
  s.lights = Bulbs(12, 1.32f, -0.33f, 0.07f, s.lightColor);
  s.domeY = 0.55f;
  s.domeRadius = 0.78f;
  return s;
}

ShipMeshes Banana() {
  ShipMeshes s;
  s.hull = std::make_shared<Mesh>();
  std::vector<Vector3> spine;
  for (int i = 0; i <= 40; ++i) {
    float x = -1.78f + 3.56f * i / 40;
    // The middle stays low and the tips rise: y is 0 at x = 0 and 0.42 + 0.12 = 0.54 at either
    // end.
    spine.emplace_back(x, 0.42f * std::pow(x / 1.78f, 4.0f) + 0.12f * (x / 1.78f) * (x / 1.78f), 0.0f);
  }
  // The radius runs from 0.02 at the tips to 0.54 in the middle. At t = 1 the float sine can fall
  // just below zero, and a fractional power of a negative number is NaN, hence the max.
  auto fruit = MeshBuilder::Tube(spine, [](float t) { return 0.52f * std::pow(std::max(0.0f, std::sin(kPi * t)), 0.55f) + 0.02f; }, 16,
                                 Paint::Hex(0xffd93a));
  for (Vertex& v : fruit->vertices) {
    // Along the fruit, 0 at one tip and 1 at the other.
    const float t = v.uv.y;
    // Later tests override earlier ones: an edge of 0.1 is halfway between green and yellow, and
    // under 0.05 the tip is brown.
    float edge = std::min(t, 1.0f - t);
    Color c = Paint::Hex(0xffd93a);
    if (edge < 0.2f) c = Paint::Mix(Paint::Hex(0xb9c93a), c, edge / 0.2f);
    if (edge < 0.05f) c = Paint::Hex(0x5a3b17);
    // A few brown freckles.
    if (MeshBuilder::Noise(v.position * 9.0f) > 0.62f) c = Paint::Mix(c, Paint::Hex(0x7a5520), 0.7f);
    v.color = c;
  }
  s.hull->Append(*fruit);
  // A steel keel under the middle holds the lights.
  auto keel = MeshBuilder::Lathe({{0.0f, -0.62f}, {0.55f, -0.5f}, {0.85f, -0.3f}, {0.75f, -0.15f}, {0.0f, -0.1f}}, 32,
                                 Paint::Hex(0xc3c9d6));
  s.hull->Append(*keel);
  AddCollar(*s.hull, 0.42f, 0.66f, Paint::Hex(0xc3c9d6));
  s.lightColor = Paint::Hex(0x7af4ff);
  s.lights = Bulbs(8, 0.8f, -0.34f, 0.065f, s.lightColor);
  s.domeY = 0.42f;
  s.domeRadius = 0.66f;
  return s;
}

// Ids other than the watermelon and banana get the orange. The returned reference stays valid as
// more ids are added, because a std::map does not move its elements.
const ShipMeshes& MeshesFor(BuyableId id) {
  static std::map<BuyableId, ShipMeshes> cache;
  auto it = cache.find(id);
  if (it != cache.end()) return it->second;
  auto make = [id] {
    return id == BuyableId::watermelon_ship ? Watermelon() : id == BuyableId::banana_ship ? Banana() : Orange();
  };
  ShipMeshes s = make();
  {
    // The block ends this object's life right after the coarse build, before anything else is
    // built.
    MeshBuilder::Detail plainer(kCoarseShare);
    const ShipMeshes coarse = make();
    // Only the coarse meshes are kept; the light colour and dome sizes come from the full build.
    s.hull->coarse = coarse.hull;
    s.lights->coarse = coarse.lights;
  }
  s.hull->coarseBelowPixels = s.lights->coarseBelowPixels = kCoarseBelowPixels;
  return cache.emplace(id, std::move(s)).first->second;
}

std::shared_ptr<Mesh> Dome() {
  // One dome of radius 1 serves all ships; Add scales it by domeRadius.
  static std::shared_ptr<Mesh> dome = MeshBuilder::WithCoarse(
      [] {
        std::vector<Vector2> profile;
        const int rows = MeshBuilder::Detailed(12, 5);
        for (int i = 0; i <= rows; ++i) {
          float a = 0.5f * kPi * i / rows;
          // The dome is 1.05 times as high as its radius. HullPoints uses the same factor for the
          // top point, so change both together.
          profile.emplace_back(std::cos(a), std::sin(a) * 1.05f);
        }
        profile.back().x = 0.0f;
        return MeshBuilder::Lathe(profile, 32);
      },
      kCoarseShare, kCoarseBelowPixels);
  return dome;
}

}  // namespace

// A caller that wants to keep hold of the cat must parent it to shipRoot under the name "cat"
// before this call, as ShopVisuals does.
void ShipVisuals::Add(GameObject& shipRoot, BuyableId id) {
  const ShipMeshes& m = MeshesFor(id);
  GameObject& model = VisualPart::Pivot(shipRoot, "ShipModel");
  Material hull;
  hull.specular = 0.45f;
  hull.shininess = 30.0f;
  hull.rim = {1.0f, 1.0f, 1.0f, 0.2f};
  VisualPart::Add(model, "Hull", m.hull, hull);
  Material lights;
  lights.unlit = true;
  // Pulse takes this as its base at Start, so with its default strengths the bulbs swing between
  // 21 and 35 percent of the light colour.
  lights.emissive = Paint::Scale(m.lightColor, 0.35f);
  GameObject& bulbs = VisualPart::Add(model, "Lights", m.lights, lights);
  bulbs.AddComponent<Pulse>()->speed = 5.0f;

  // The engine's light under the belly, in the bulbs' colour.
  static std::shared_ptr<Mesh> glowPlate = MeshBuilder::GlowOctagon(3.0f, 1.6f);
  Material engineLight;
  engineLight.transparent = true;
  engineLight.unlit = true;
  engineLight.roundGlow = true;
  engineLight.color = {m.lightColor.r, m.lightColor.g, m.lightColor.b, 0.55f};
  GameObject& under = VisualPart::Add(model, "EngineGlow", glowPlate, engineLight, {0.0f, -0.55f, 0.2f});
  under.AddComponent<FaceCamera>();

  Material glass;
  glass.transparent = true;
  glass.color = {0.75f, 0.9f, 1.0f, 0.14f};
  glass.specular = 1.3f;
  glass.shininess = 90.0f;
  glass.rim = {0.65f, 0.88f, 1.0f, 0.75f};
  glass.rimPower = 2.2f;
  VisualPart::Add(model, "Dome", Dome(), glass, {0.0f, m.domeY, 0.0f}, IdentityRotation(), Vector3(m.domeRadius));

  // The cat the ship already has, or one of its own.
  Transform* catTransform = shipRoot.transform().Find("cat");
  GameObject* cat = catTransform ? &catTransform->gameObject() : nullptr;
  if (!cat) {
    cat = GameObject::Create("cat");
    cat->transform().SetParent(&shipRoot.transform());
  }
  // The head fills most of the dome; the body sinks into the hull.
  float catScale = m.domeRadius * 1.1f;
  // For the orange this is 0.55 + 0.35 * 0.8 = 0.83, with a scale of 0.88.
  cat->transform().SetLocalPosition({0.0f, m.domeY + 0.35f * m.domeRadius, 0.0f});
  cat->transform().SetLocalScale(Vector3(catScale));
  CatVisuals::Add(*cat);
}

std::vector<Vector3> ShipVisuals::HullPoints(BuyableId id) {
  const ShipMeshes& m = MeshesFor(id);
  std::vector<Vector3> points;
  // Thins the hull to a few hundred points: 1000 vertices give a step of 3 and 334 points. The
  // minimum of 1 matters below 300 vertices, where a step of 0 would never end the loop.
  const size_t step = std::max<size_t>(1, m.hull->vertices.size() / 300);
  for (size_t i = 0; i < m.hull->vertices.size(); i += step) points.push_back(m.hull->vertices[i].position);
  // The dome's top.
  points.emplace_back(0.0f, m.domeY + m.domeRadius * 1.05f, 0.0f);
  return points;
}

// Measured on the thinned points, so it can come out slightly under the widest vertex. Each call
// builds the point list again.
float ShipVisuals::HalfWidth(BuyableId id) {
  float w = 0.0f;
  for (const Vector3& p : HullPoints(id)) w = std::max(w, std::fabs(p.x));
  return w;
}
