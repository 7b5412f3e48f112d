/*
 * Builds the cat's meshes from simple shapes and hangs them as parts on a game object. Make
 * produces one set of meshes, and Meshes calls it twice, for a fine and a coarse set, and keeps
 * the linked result for every later cat. Add places the parts, hands them to a CatPose, which
 * moves them from then on, and sees to it that there is an animator for the pose to follow.
 */
#include "game/assets/CatVisuals.h"

#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/ui/Animator.h"
#include "game/assets/CatPose.h"
#include "game/assets/Paint.h"
#include "game/assets/VisualPart.h"
#include "game/core/CatGestures.h"

using namespace engine;

namespace {

const Color kFur = Paint::Hex(0x9ba1b0);
const Color kStripe = Paint::Hex(0x6b7080);
const Color kWhite = Paint::Hex(0xf6f4f0);
const Color kPink = Paint::Hex(0xf39aae);

// Scales first, then rotates, then moves, so the scale acts along the shape's own axes and the
// position isn't affected by either.
Matrix4 Place(const Vector3& at, const Vector3& scale = Vector3(1.0f), const Quaternion& rot = IdentityRotation()) {
  return glm::translate(Matrix4(1.0f), at) * glm::mat4_cast(rot) * glm::scale(Matrix4(1.0f), scale);
}

struct CatMeshes {
  std::shared_ptr<Mesh> body, head, eye, pupil, arm;
};

CatMeshes Make() {
  CatMeshes m;
  // Body: a round belly with a white chest.
  m.body = std::make_shared<Mesh>();
  {
    auto s = MeshBuilder::Sphere(0.36f, 14, 20, kFur);
    // Painted before Append, so these limits are in the sphere's own coordinates, not those of the
    // flattened belly. Negative z is the front.
    MeshBuilder::Paint(*s, [](const Vertex& v) {
      return v.position.z < -0.12f && v.position.y > -0.2f ? kWhite : kFur;
    });
    m.body->Append(*s, Place({0.0f, 0.0f, 0.0f}, {1.0f, 0.9f, 0.85f}));
  }
  // Head: tabby stripes on the crown, ears, muzzle, nose and whiskers in one mesh.
  m.head = std::make_shared<Mesh>();
  {
    auto skull = MeshBuilder::Sphere(0.4f, 18, 26, kFur);
    MeshBuilder::Paint(*skull, [](const Vertex& v) {
      const Vector3& p = v.position;
      // The sine repeats about every 0.22 units across the head, with a stripe wherever it is
      // above 0.55: x = 0.056 is striped, x = 0 is plain fur. The limits on y and z keep stripes
      // to the crown and off the front of the face.
      float stripe = std::sin(p.x * 28.0f) > 0.55f && p.y > 0.18f && p.z > -0.3f ? 1.0f : 0.0f;
      return Paint::Mix(kFur, kStripe, stripe);
    });
    m.head->Append(*skull, Place({0.0f, 0.0f, 0.0f}, {1.12f, 0.95f, 0.95f}));
    auto ear = MeshBuilder::Lathe({{0.15f, 0.0f}, {0.1f, 0.12f}, {0.0f, 0.27f}}, 12, kFur);
    auto inner = MeshBuilder::Lathe({{0.09f, 0.0f}, {0.06f, 0.09f}, {0.0f, 0.19f}}, 10, kPink);
    // Runs twice, for -1 and 1, and the sign mirrors both the offset and the tilt so that the ears
    // lean outwards.
    for (int side = -1; side <= 1; side += 2) {
      Quaternion tilt = Euler(-8.0f, 0.0f, -24.0f * side);
      m.head->Append(*ear, Place({0.25f * side, 0.26f, 0.02f}, Vector3(1.0f, 1.0f, 0.6f), tilt));
      // Sits 0.055 further forward than the ear, so the pink shows on the front.
      m.head->Append(*inner, Place({0.25f * side, 0.27f, -0.035f}, Vector3(1.0f, 1.0f, 0.4f), tilt));
    }
    auto muzzle = MeshBuilder::Sphere(0.16f, 10, 14, kWhite);
    m.head->Append(*muzzle, Place({-0.07f, -0.13f, -0.3f}, {1.0f, 0.75f, 0.8f}));
    m.head->Append(*muzzle, Place({0.07f, -0.13f, -0.3f}, {1.0f, 0.75f, 0.8f}));
    auto nose = MeshBuilder::Sphere(0.045f, 8, 10, kPink);
    m.head->Append(*nose, Place({0.0f, -0.06f, -0.42f}, {1.3f, 0.8f, 0.8f}));
    auto whisker = MeshBuilder::Box({0.34f, 0.012f, 0.012f}, kWhite);
    for (int side = -1; side <= 1; side += 2) {
      // Three whiskers a side at heights -0.165, -0.13 and -0.095. Multiplying the angle by side
      // makes both sets fan out away from the nose.
      for (int k = -1; k <= 1; ++k) {
        m.head->Append(*whisker, Place({0.3f * side, -0.13f + 0.035f * k, -0.36f}, Vector3(1.0f),
                                       Euler(0.0f, 0.0f, (8.0f * k) * side)));
      }
    }
  }
  m.eye = std::make_shared<Mesh>();
  m.eye->Append(*MeshBuilder::Sphere(0.135f, 12, 16, kWhite), Place({0.0f, 0.0f, 0.0f}, {1.0f, 1.1f, 0.55f}));
  m.pupil = std::make_shared<Mesh>();
  m.pupil->Append(*MeshBuilder::Sphere(0.07f, 10, 14, Paint::Hex(0x15161c)), Place({0.0f, 0.0f, 0.0f}, {1.0f, 1.3f, 0.4f}));
  // The glint is centred at -0.03, just past the pupil's front at -0.028, so it stands out from
  // the black. Both eyes share this mesh, so the glint is on the same side in each.
  m.pupil->Append(*MeshBuilder::Sphere(0.022f, 6, 8, Paint::Hex(0xffffff)), Place({0.022f, 0.035f, -0.03f}));
  // An arm hangs from its shoulder along -y and ends in a white paw.
  m.arm = std::make_shared<Mesh>();
  {
    // The shoulder must stay at the origin, since CatPose swings the arm by rotating it about that
    // point.
    auto limb = MeshBuilder::Tube({{0.0f, 0.0f, 0.0f}, {0.0f, -0.2f, 0.0f}, {0.0f, -0.36f, 0.0f}},
                                  [](float) { return 0.075f; }, 12, kFur);
    m.arm->Append(*limb);
    m.arm->Append(*MeshBuilder::Sphere(0.1f, 10, 12, kWhite), Place({0.0f, -0.4f, 0.0f}, {1.0f, 0.9f, 1.0f}));
  }
  return m;
}

// The cat in the dome of a ship in play is a few dozen pixels tall (an eye a few pixels), where
// a coarse copy of a fraction of the triangles shows the same.
const CatMeshes& Meshes() {
  // Built on the first call and shared by all cats, so a change to one of these meshes shows on
  // each of them.
  static const CatMeshes meshes = [] {
    CatMeshes fine = Make();
    // Has to come after the fine set is made, or that would be built with the reduced detail too.
    MeshBuilder::Detail plainer(0.3f);
    const CatMeshes coarse = Make();
    for (auto [f, c] : {std::pair{fine.body, coarse.body}, std::pair{fine.head, coarse.head},
                        std::pair{fine.eye, coarse.eye}, std::pair{fine.pupil, coarse.pupil},
                        std::pair{fine.arm, coarse.arm}}) {
      f->coarse = c;
      f->coarseBelowPixels = 90.0f;
    }
    return fine;
  }();
  return meshes;
}

Material Fur() {
  Material m;
  m.specular = 0.08f;
  m.shininess = 8.0f;
  m.rim = {1.0f, 1.0f, 1.0f, 0.25f};
  m.rimPower = 2.5f;
  return m;
}

}  // namespace

void CatVisuals::Add(GameObject& cat) {
  const CatMeshes& mesh = Meshes();
  Material fur = Fur();
  Material glossy;
  glossy.specular = 0.7f;
  glossy.shininess = 48.0f;

  CatPose* pose = cat.AddComponent<CatPose>();
  GameObject& body = VisualPart::Add(cat, "CatBody", mesh.body, fur, {0.0f, -0.42f, 0.0f});
  GameObject& head = VisualPart::Add(cat, "CatHead", mesh.head, fur, {0.0f, 0.08f, 0.0f});
  // The eyes are added to the head and the pupils to the eyes, so they follow the head's sway and
  // a blink squashes the pupil with its white.
  GameObject& eyeL = VisualPart::Add(head, "CatEyeL", mesh.eye, glossy, {-0.165f, 0.05f, -0.3f});
  GameObject& eyeR = VisualPart::Add(head, "CatEyeR", mesh.eye, glossy, {0.165f, 0.05f, -0.3f});
  // The white reaches about 0.074 forward and the pupil is 0.028 deep, so at -0.066 its front lies
  // at -0.094, clear of the white.
  GameObject& pupilL = VisualPart::Add(eyeL, "CatPupilL", mesh.pupil, glossy, {0.0f, 0.0f, -0.066f});
  GameObject& pupilR = VisualPart::Add(eyeR, "CatPupilR", mesh.pupil, glossy, {0.0f, 0.0f, -0.066f});
  // Added to the cat and not to the body, whose breathing scale would otherwise stretch the arms.
  GameObject& armL = VisualPart::Add(cat, "CatArmL", mesh.arm, fur, {-0.3f, -0.28f, -0.14f});
  GameObject& armR = VisualPart::Add(cat, "CatArmR", mesh.arm, fur, {0.3f, -0.28f, -0.14f});
  pose->body = &body;
  pose->head = &head;
  pose->eyeLeft = &eyeL;
  pose->eyeRight = &eyeR;
  pose->pupilLeft = &pupilL;
  pose->pupilRight = &pupilR;
  pose->armLeft = &armL;
  pose->armRight = &armR;

  Animator* animator = cat.GetComponent<Animator>();
  if (!animator) animator = cat.AddComponent<Animator>();
  pose->animator = animator;
  bool any = false;
  // One gesture state already present is enough to leave the animator's states as they are; none
  // is then added or given a new length.
  for (const char* name : kCatGestures) any = any || animator->HasState(name);
  if (!any) {
    for (const char* name : kCatGestures) animator->AddState(name, CatPose::GestureLength(name));
  }
}
