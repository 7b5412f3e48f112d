// Transforms: an object's world pose through its parents, world values set under a parent, and
// the parent and child lists as objects are hung elsewhere.
#include "engine/runtime/Transform.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/GameObject.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// The same turn: a quaternion and its negation are one rotation.
void ExpectSameTurn(const Quaternion& got, const Quaternion& want) {
  EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-5f);
}

class TransformTest : public EngineFixture {
 protected:
  Transform& Make(const std::string& name, Transform* parent = nullptr) {
    Transform& t = GameObject::Create(name)->transform();
    if (parent) t.SetParent(parent);
    return t;
  }
};

TEST_F(TransformTest, AnObjectsWorldPoseIsItsParentsPoseTimesItsOwn) {
  Transform& ship = Make("Ship");
  ship.SetLocalPosition({1.0f, 2.0f, 3.0f});
  ship.SetLocalRotation(Euler(0.0f, 90.0f, 0.0f));
  ship.SetLocalScale(Vector3(2.0f));
  Transform& dome = Make("Dome", &ship);
  dome.SetLocalPosition({1.0f, 0.0f, 0.0f});
  dome.SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
  dome.SetLocalScale({1.0f, 3.0f, 1.0f});
  Transform& cat = Make("Cat", &dome);
  cat.SetLocalPosition({0.0f, 1.0f, 0.0f});

  // A quarter turn about y takes +x to -z; the ship's scale doubles the dome's offset.
  ExpectNear(dome.position(), {1.0f, 2.0f, 1.0f});
  ExpectSameTurn(dome.rotation(), Euler(0.0f, 90.0f, 0.0f) * Euler(90.0f, 0.0f, 0.0f));
  ExpectNear(dome.lossyScale(), {2.0f, 6.0f, 2.0f});
  ExpectNear(dome.forward(), dome.rotation() * Vector3(0.0f, 0.0f, 1.0f));
  // The cat is 1 up in the dome: 6 world units along the dome's up, once both turns are made.
  ExpectNear(cat.position(), dome.position() + dome.up() * 6.0f);
  ExpectNear(cat.position(), Vector3(cat.localToWorldMatrix() * Vector4(0.0f, 0.0f, 0.0f, 1.0f)));

  const Vector3 points[] = {{0.0f, 0.0f, 0.0f}, {1.0f, -2.0f, 0.5f}, {-30.0f, 12.0f, 25.0f}};
  for (const Vector3& p : points) ExpectNear(cat.InverseTransformPoint(cat.TransformPoint(p)), p);
}

TEST_F(TransformTest, AWorldPoseSetUnderAParentStaysInTheWorldUntilTheParentMoves) {
  Transform& rig = Make("Rig");
  rig.SetLocalPosition({5.0f, -1.0f, 2.0f});
  rig.SetLocalRotation(Euler(20.0f, -60.0f, 10.0f));
  rig.SetLocalScale({2.0f, 0.5f, 1.5f});
  Transform& arm = Make("Arm", &rig);
  arm.SetPosition({0.5f, 3.0f, 25.0f});
  arm.SetRotation(Euler(0.0f, 45.0f, 0.0f));
  ExpectNear(arm.position(), {0.5f, 3.0f, 25.0f});
  ExpectSameTurn(arm.rotation(), Euler(0.0f, 45.0f, 0.0f));
  ExpectNear(rig.TransformPoint(arm.localPosition()), {0.5f, 3.0f, 25.0f});  // its local value is in the rig's space
  // The arm goes with the rig.
  rig.SetPosition(rig.position() + Vector3(1.0f, 0.0f, 0.0f));
  ExpectNear(arm.position(), {1.5f, 3.0f, 25.0f});
}

TEST_F(TransformTest, HangingAnObjectElsewhereKeepsItsLocalValuesAndOneEntryInEachList) {
  Transform& a = Make("A");
  a.SetPosition({10.0f, 0.0f, 0.0f});
  Transform& b = Make("B");
  b.SetPosition({0.0f, 10.0f, 0.0f});
  Transform& child = Make("Child");
  child.SetLocalPosition({1.0f, 0.0f, 0.0f});

  child.SetParent(&a);
  child.SetParent(&a);  // again: still one entry
  ASSERT_EQ(a.children().size(), 1u);
  EXPECT_EQ(a.Find("Child"), &child);
  EXPECT_EQ(a.Find("Nobody"), nullptr);
  // Placed by its local values, as a builder places it.
  ExpectNear(child.position(), {11.0f, 0.0f, 0.0f});

  child.SetParent(&b);
  EXPECT_TRUE(a.children().empty());
  ASSERT_EQ(b.children().size(), 1u);
  EXPECT_EQ(child.parent(), &b);
  ExpectNear(child.position(), {1.0f, 10.0f, 0.0f});

  child.SetParent(&child);  // no object is its own parent
  EXPECT_EQ(child.parent(), &b);

  child.SetParent(nullptr);
  EXPECT_TRUE(b.children().empty());
  EXPECT_EQ(child.parent(), nullptr);
  ExpectNear(child.position(), child.localPosition());
}

TEST_F(TransformTest, AnObjectIsNeverPutUnderItsOwnChild) {
  Transform& ship = Make("Ship");
  Transform& dome = Make("Dome", &ship);
  Transform& cat = Make("Cat", &dome);
  ship.SetParent(&cat);
  EXPECT_EQ(ship.parent(), nullptr) << "it stays where it was";
  ASSERT_EQ(cat.children().size(), 0u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Cannot put Ship under Cat, which is under it");
  ExpectNear(cat.position(), Vector3(0.0f));
  // Hanging it under an object of another tree is still fine.
  Transform& other = Make("Other");
  ship.SetParent(&other);
  EXPECT_EQ(ship.parent(), &other);
}

}  // namespace
