// The camera's conversions between screen pixels (origin at the bottom left) and world points
// at a depth, what the renderer draws with, and which camera is the main one.
#include "engine/runtime/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class CameraTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetSize(1080, 1920);
  }
  Camera& AddCamera(const std::string& name, const Vector3& at = Vector3(0.0f),
                    const Quaternion& facing = IdentityRotation()) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->transform().SetRotation(facing);
    return *go->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, TheViewsMiddleAndCornersLieWhereItsFieldOfViewReachesAtThatDepth) {
  Camera& cam = AddCamera("Main Camera");
  // 60 degrees high: at depth 25 the view is 25 tan 30 above and below the middle, and
  // 1080 / 1920 of that to each side.
  const float up = 25.0f * std::tan(glm::radians(30.0f));
  const float side = up * 1080.0f / 1920.0f;
  const struct {
    Vector3 screen;
    Vector3 world;
  } cases[] = {
      {{540.0f, 960.0f, 25.0f}, {0.0f, 0.0f, 25.0f}},
      {{0.0f, 0.0f, 25.0f}, {-side, -up, 25.0f}},
      {{1080.0f, 1920.0f, 25.0f}, {side, up, 25.0f}},
      {{1080.0f, 0.0f, 25.0f}, {side, -up, 25.0f}},
      {{540.0f, 960.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},  // depth 0: the camera's own position
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " " << c.screen.y << " " << c.screen.z);
    Vector3 world = cam.ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(world.x, c.world.x, 1e-4f);
    EXPECT_NEAR(world.y, c.world.y, 1e-4f);
    EXPECT_NEAR(world.z, c.world.z, 1e-4f);
  }
  // Turned half round, the camera looks along -z and the screen's right is the world's left.
  cam.transform().SetRotation(Euler(0.0f, 180.0f, 0.0f));
  Vector3 right = cam.ScreenToWorldPoint({1080.0f, 960.0f, 10.0f});
  EXPECT_NEAR(right.z, -10.0f, 1e-4f);
  EXPECT_LT(right.x, -1.0f);
}

TEST_F(CameraTest, ScreenPointsComeBackToTheirPixelsFromAMovedTurnedCamera) {
  // The camera on a rig, as a scene may hang it: both conversions go by its world pose.
  GameObject* rig = GameObject::Create("Rig");
  rig->transform().SetPosition({3.0f, -2.0f, 5.0f});
  rig->transform().SetRotation(Euler(0.0f, 35.0f, 0.0f));
  Camera& cam = AddCamera("Main Camera");
  cam.transform().SetParent(&rig->transform());
  cam.transform().SetLocalPosition({0.0f, 1.0f, -4.0f});
  cam.transform().SetLocalRotation(Euler(10.0f, 0.0f, 5.0f));
  cam.fieldOfView = 50.0f;
  const Vector3 screens[] = {
      {540.0f, 960.0f, 25.0f}, {0.0f, 0.0f, 25.0f},  {1080.0f, 1920.0f, 25.0f}, {17.0f, 1900.0f, 0.5f},
      {900.0f, 3.0f, 900.0f},  {-200.0f, 2500.0f, 12.0f},  // off the screen still converts
  };
  for (const Vector3& s : screens) {
    SCOPED_TRACE(testing::Message() << s.x << " " << s.y << " " << s.z);
    Vector3 world = cam.ScreenToWorldPoint(s);
    Vector3 fromCamera = world - cam.transform().position();
    EXPECT_NEAR(glm::dot(fromCamera, cam.transform().forward()), s.z, 1e-3f * s.z) << "at its depth";
    Vector3 back = cam.WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, s.x, 0.05f);
    EXPECT_NEAR(back.y, s.y, 0.05f);
    EXPECT_NEAR(back.z, s.z, 1e-3f * s.z);
  }
}

TEST_F(CameraTest, WhatTheRendererDrawsStandsOnThePixelTheConversionGives) {
  Screen::SetSize(540, 960);
  Camera& cam = AddCamera("Main Camera", {1.0f, 2.0f, -3.0f}, Euler(-8.0f, 20.0f, 0.0f));
  Matrix4 viewProjection = cam.projectionMatrix() * cam.viewMatrix();
  const Vector3 points[] = {{0.0f, 0.0f, 25.0f}, {4.0f, -6.0f, 20.0f}, {-3.0f, 9.0f, 60.0f}, {9.0f, 1.0f, 2.0f}};
  for (const Vector3& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z);
    Vector4 clip = viewProjection * Vector4(p, 1.0f);
    ASSERT_GT(clip.w, 0.0f) << "in front of the camera";
    Vector2 drawn((clip.x / clip.w + 1.0f) * 0.5f * 540.0f, (clip.y / clip.w + 1.0f) * 0.5f * 960.0f);
    Vector3 converted = cam.WorldToScreenPoint(p);
    EXPECT_NEAR(converted.x, drawn.x, 0.05f);
    EXPECT_NEAR(converted.y, drawn.y, 0.05f);
  }
}

TEST_F(CameraTest, PointsBesideOrBehindTheCameraAndAnEmptyScreenGiveNumbers) {
  Camera& cam = AddCamera("Main Camera", {0.0f, 0.0f, 10.0f});
  // On the camera's own plane there is no pixel: the depth says so, and nothing is NaN.
  Vector3 beside = cam.WorldToScreenPoint({2.0f, 1.0f, 10.0f});
  EXPECT_TRUE(Finite(beside));
  EXPECT_NEAR(beside.z, 0.0f, 1e-6f);
  EXPECT_LT(cam.WorldToScreenPoint({0.0f, 0.0f, 5.0f}).z, 0.0f) << "behind: a negative depth";
  // A window minimised to nothing: the middle of the view, not a division by zero.
  Screen::SetSize(0, 0);
  EXPECT_EQ(cam.aspect(), 1.0f);
  Vector3 world = cam.ScreenToWorldPoint({0.0f, 0.0f, 25.0f});
  ASSERT_TRUE(Finite(world));
  EXPECT_NEAR(glm::length(world - Vector3(0.0f, 0.0f, 35.0f)), 0.0f, 1e-4f);
  EXPECT_TRUE(Finite(cam.WorldToScreenPoint({1.0f, 1.0f, 30.0f})));
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOne) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = AddCamera("First");
  Camera& second = AddCamera("Second");
  EXPECT_EQ(Camera::main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr) << "an inactive object's camera is none";
}

}  // namespace
