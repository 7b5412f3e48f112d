/*
 * Builds a weener's looks as two children of the given object: a golden model turned by a Tumble,
 * and a pivot that carries the glint particles. The mesh is made once and shared, while a running
 * counter varies the starting angle, spin and particle seed from one weener to the next.
 */
#include "game/assets/WeenerVisuals.h"

#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "game/assets/Paint.h"
#include "game/assets/ParticleLook.h"
#include "game/assets/Tumble.h"
#include "game/assets/VisualPart.h"

using namespace engine;

namespace {
constexpr float kPi = 3.14159265f;

std::shared_ptr<Mesh> Sausage() {
  // A weener falls a few dozen pixels long; its coarse copy has about half the triangles.
  static std::shared_ptr<Mesh> mesh = MeshBuilder::WithCoarse(
      [] {
        auto m = std::make_shared<Mesh>();
        std::vector<Vector3> spine;
        for (int i = 0; i <= 24; ++i) {
          float t = static_cast<float>(i) / 24;
          float x = -0.68f + 1.36f * t;
          // Half a sine wave lifts the middle by 0.1 and leaves both ends at height 0, where the
          // tips sit.
          spine.emplace_back(x, 0.1f * std::sin(kPi * t), 0.0f);
        }
        // The quarter power keeps the body thick almost to its ends: 0.31 at the middle, still
        // about 0.19 at t = 1/24. The max matters because the sine of a float pi comes out
        // slightly negative, and its fractional power would be NaN.
        auto body = MeshBuilder::Tube(spine, [](float t) { return 0.31f * std::pow(std::max(0.0f, std::sin(kPi * t)), 0.25f); }, 16,
                                      Paint::Hex(0xf2a526));
        m->Append(*body);
        // The twisted tips.
        auto knot = MeshBuilder::Sphere(0.06f, 6, 8, Paint::Hex(0xc98a18));
        // Each tip reaches inward to 0.67, just inside the spine's end at 0.68, so no gap shows.
        m->Append(*knot, glm::translate(Matrix4(1.0f), Vector3(-0.73f, 0.0f, 0.0f)));
        m->Append(*knot, glm::translate(Matrix4(1.0f), Vector3(0.73f, 0.0f, 0.0f)));
        return m;
      },
      0.6f, 160.0f);
  return mesh;
}

// Counts the weeners made so far and is never reset; angle, axis and speed together repeat every
// 60.
int gNext = 0;
}  // namespace

void WeenerVisuals::Add(GameObject& weener) {
  const int n = gNext++;
  Material gold;
  gold.color = {1.0f, 0.85f, 0.55f, 1.0f};
  gold.specular = 1.6f;
  gold.shininess = 70.0f;
  gold.emissive = {0.1f, 0.05f, 0.0f, 0.0f};
  gold.rim = {1.0f, 0.75f, 0.25f, 0.9f};
  gold.rimPower = 2.5f;
  GameObject& model = VisualPart::Add(weener, "WeenerModel", Sausage(), gold);
  // Upright like its collider, turning end over end in the screen's plane with a little wobble.
  model.transform().SetLocalRotation(Euler(0.0f, 0.0f, 90.0f + 25.0f * (n % 5) - 50.0f));
  model.transform().SetLocalScale(Vector3(0.85f));
  Tumble* spin = model.AddComponent<Tumble>();
  spin->axis = Vector3(0.15f * (n % 3) - 0.15f, 0.25f, 1.0f);
  // Odd and even weeners spin opposite ways: n = 0 to 3 gives -120, 140, -160 and 180 degrees a
  // second.
  spin->degreesPerSecond = (n % 2 ? 1.0f : -1.0f) * (120.0f + 20.0f * (n % 4));

  // A few golden glints about it.
  const ParticleLook glint{.duration = 1.0f, .loop = true, .lifetime = {0.3f, 0.6f}, .speed = {0.1f, 0.5f},
                           .size = {0.2f, 0.4f}, .colorA = {1.0f, 1.0f, 0.85f, 0.9f}, .colorB = {1.0f, 0.85f, 0.4f, 0.9f},
                           .gravity = 0.0f, .maxParticles = 12, .bursts = {}, .rateOverTime = 7.0f, .shapeRadius = 0.7f,
                           .drag = 0.0f, .sizeAtEnd = 0.0f, .alphaAtEnd = 0.2f, .additive = true,
                           .seed = static_cast<uint32_t>(n + 101)};
  glint.AddTo(VisualPart::Pivot(weener, "WeenerGlint"));
}
