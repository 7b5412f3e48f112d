/*
 * Checks that a panel is sized to fill the camera's view at the panel's own distance, and that
 * this happens once. The helpers place a camera and a panel, the next frame does the fitting, and
 * the results are read from screenBounds, the RectTransform and the log. screenBounds holds the
 * corner, that is half the width and height, so the full size is twice its x and y. The last test
 * carries the fitted size on into a star panel's mesh and texture.
 */
#include "game/gameplay/FitPanelToCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/Camera.h"
#include "engine/base/Screen.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

class FitPanelToCameraTest : public EngineFixture {
 protected:
  Camera& AddCamera(const Vector3& at) {
    GameObject* go = GameObject::Create("Main Camera");
    go->transform().SetPosition(at);
    return *go->AddComponent<Camera>();
  }
  FitPanelToCamera& AddPanel(const Vector3& at) {
    GameObject* go = GameObject::Create("Backdrop");
    go->transform().SetPosition(at);
    return *go->AddComponent<FitPanelToCamera>();
  }
};

TEST_F(FitPanelToCameraTest, CoversTheViewAtThePanelsDistanceAndLogsTheCorner) {
  Screen::SetSize(540, 960);
  AddCamera({0.0f, 0.0f, 0.0f});
  FitPanelToCamera& panel = AddPanel({0.0f, 0.0f, 25.0f});
  Frame();
  // 60 degrees of vertical view at 25 units: half height 25 tan 30 = 14.43, half width 8.12.
  const float halfH = 25.0f * std::tan(glm::radians(30.0f));
  const float halfW = halfH * 540.0f / 960.0f;
  EXPECT_NEAR(panel.screenBounds.x, halfW, 1e-3f);
  EXPECT_NEAR(panel.screenBounds.y, halfH, 1e-3f);
  EXPECT_NEAR(panel.screenBounds.z, 25.0f, 1e-3f);
  Vector2 size = panel.GetComponent<RectTransform>()->sizeDelta;
  EXPECT_NEAR(size.x, 2.0f * halfW, 1e-3f);
  EXPECT_NEAR(size.y, 2.0f * halfH, 1e-3f);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0], "The Screenbounds are: (8.12, 14.43, 25.00)");
}

// The straight-line distance takes the place of the depth along the view, so the corner is
// measured at 50 and not at 40.
TEST_F(FitPanelToCameraTest, DistanceIsStraightLineAndMeasuredOnce) {
  Screen::SetSize(1080, 1920);
  Camera& cam = AddCamera({0.0f, 0.0f, 0.0f});
  // 3-4-5: the panel sits 50 units away although only 40 of them are along the view.
  FitPanelToCamera& panel = AddPanel({0.0f, 30.0f, 40.0f});
  Frame();
  EXPECT_NEAR(panel.screenBounds.z, 50.0f, 1e-3f);
  Vector3 first = panel.screenBounds;
  // Both inputs of the fit change here. Measured again, the distance would be about 143, the root
  // of 30 squared plus 140 squared, and the square screen would alter the width too.
  cam.transform().SetPosition({0.0f, 0.0f, -100.0f});
  Screen::SetSize(500, 500);
  Frame(3);
  EXPECT_EQ(panel.screenBounds, first);
  EXPECT_EQ(infos.size(), 1u);
}

TEST_F(FitPanelToCameraTest, NegativeCornersKeepTheirSignInTheLogLine) {
  Screen::SetSize(540, 960);
  Camera& cam = AddCamera({0.0f, 0.0f, 0.0f});
  // Looking back along -z: the top-right screen corner lies at negative x in the world.
  cam.transform().SetRotation(Euler(0.0f, 180.0f, 0.0f));
  AddPanel({0.0f, 0.0f, -10.0f});
  Frame();
  ASSERT_EQ(infos.size(), 1u);
  // At 10 units the half height is 10 tan 30 = 5.77 and the half width 5.77 * 540 / 960 = 3.25.
  EXPECT_EQ(infos[0], "The Screenbounds are: (-3.25, 5.77, -10.00)");
}

TEST_F(FitPanelToCameraTest, WithoutACameraItLogsAnErrorAndLeavesTheSize) {
  // No camera is added, so there is no view to measure: the corner has to read zero and a single
  // error be logged.
  FitPanelToCamera& panel = AddPanel({0.0f, 0.0f, 25.0f});
  Frame();
  EXPECT_EQ(panel.screenBounds, Vector3(0.0f));
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/assets/StarLayer.h"

namespace {

TEST_F(FitPanelToCameraTest, AStarPanelTakesTheFittedSize) {
  Screen::SetSize(540, 960);
  AddCamera({0.0f, 0.0f, 0.0f});
  FitPanelToCamera& panel = AddPanel({0.0f, 0.0f, 50.0f});
  StarLayer::AddPanel(panel.gameObject(), false);
  Frame(2);
  MeshRenderer* mr = panel.GetComponent<MeshRenderer>();
  ASSERT_NE(mr, nullptr);
  // On a mesh centred on its origin the largest coordinates are half its size, which is what
  // screenBounds holds, so no factor of two is needed.
  float maxX = 0.0f, maxY = 0.0f;
  for (const Vertex& v : mr->mesh->vertices) {
    maxX = std::max(maxX, v.position.x);
    maxY = std::max(maxY, v.position.y);
  }
  EXPECT_NEAR(maxX, panel.screenBounds.x, 1e-3f);
  EXPECT_NEAR(maxY, panel.screenBounds.y, 1e-3f);
  // Square texels: the texture repeats in proportion to the panel's shape.
  Vector2 tiling = mr->material.mainTextureScale;
  // Compares ratios only, leaving the number of repeats free: at 540 by 960 there must be 1.78
  // times as many upwards as across.
  EXPECT_NEAR(tiling.y / tiling.x, panel.screenBounds.y / panel.screenBounds.x, 1e-3f);
}

}  // namespace
