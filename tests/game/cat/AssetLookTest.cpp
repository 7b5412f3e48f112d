/*
 * Draws three ships with different looks into one tall picture and checks only that a picture came
 * out.
 */
#include <gtest/gtest.h>

#include "engine/math/Transform.h"
#include "game/assets/ShipVisuals.h"
#include "tests/engine/render/GlFixture.h"

using namespace engine;

namespace {

class AssetLookTest : public GlFixture {
 protected:
  void SetUp() override {
    windowWidth = 540;
    windowHeight = 960;
    GlFixture::SetUp();
  }
};

TEST_F(AssetLookTest, ThreeShipsWithTheirCats) {
  Camera& cam = AddCamera();
  cam.backgroundColor = {0.05f, 0.04f, 0.12f, 1.0f};
  BuyableId ids[] = {BuyableId::orange_ship, BuyableId::watermelon_ship, BuyableId::banana_ship};
  for (int i = 0; i < 3; ++i) {
    GameObject* ship = GameObject::Create("ship");
    // The heights come out as 8, 0 and -8, so the ships stand one below the other at the same
    // depth of 25.
    ship->transform().SetPosition({0.0f, 8.0f - 8.0f * i, 25.0f});
    ship->transform().SetLocalScale(Vector3(1.6f));
    ShipVisuals::Add(*ship, ids[i]);
  }
  Frame(2);
  Picture p = Shot("ships");
  ASSERT_GT(p.width, 0);
}

}  // namespace
