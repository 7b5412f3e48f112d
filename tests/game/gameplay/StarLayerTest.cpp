#include "game/gameplay/FollowUV.h"
#include "game/gameplay/ScrollUV.h"
#include "tests/game/gameplay/GameplayFixture.h"

using namespace engine;

class StarLayerTest : public GameplayFixture {
 protected:
  FollowUV* Layer(const std::string& name, float scaleX, GameObject* ufo) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetLocalScale(Vector3(scaleX, 1.0f, 1.0f));
    FollowUV* f = go->AddComponent<FollowUV>();
    f->SetupUfo(ufo);
    return f;
  }
};

TEST_F(StarLayerTest, FollowsTheShipSidewaysAndDriftsWithItsOwnSpeed) {
  GameObject* ufo = GameObject::Create("ufo");
  FollowUV* front = Layer("StarsFront", 10.0f, ufo);
  FollowUV* back = Layer("StarsBack", 10.0f, ufo);
  front->speedFrontStars = 0.3f;
  front->speedBackStars = 9.0f;  // not its speed
  back->speedBackStars = 0.06f;
  back->speedFrontStars = 9.0f;
  Frame();
  EXPECT_FLOAT_EQ(front->textureOffset.x, 0.5f);
  EXPECT_FLOAT_EQ(back->textureOffset.x, 0.0f);
  Frame(59);
  EXPECT_NEAR(front->textureOffset.y, 0.3f, 1e-4f);
  EXPECT_NEAR(back->textureOffset.y, 0.06f, 1e-5f);

  // Four units to the right with parallax 2 on a layer of scale 10: a fifth of a texture.
  ufo->transform().SetPosition(Vector3(4.0f, 0.0f, 25.0f));
  Time::SetTimeScale(0.0f);
  float y = back->textureOffset.y;
  Frame();
  EXPECT_FLOAT_EQ(back->textureOffset.x, 0.2f);
  EXPECT_FLOAT_EQ(front->textureOffset.x, 0.7f);
  EXPECT_EQ(back->textureOffset.y, y) << "no drift while paused, but it still follows";

  // A renamed layer changes its speed and its formula.
  Time::SetTimeScale(1.0f);
  back->gameObject().SetName("StarsFront");
  Frame();
  EXPECT_FLOAT_EQ(back->textureOffset.x, 0.7f);
  EXPECT_NEAR(back->textureOffset.y - y, 9.0f / 60.0f, 1e-4f);
}

TEST_F(StarLayerTest, WithoutAShipItFollowsAStandInAtTheOrigin) {
  FollowUV* back = Layer("StarsBack", 10.0f, nullptr);
  Frame(3);
  ASSERT_NE(back->followed(), nullptr);
  EXPECT_EQ(back->followed()->transform().position(), Vector3(0.0f));
  GameObject* standIn = back->followed();
  Frame(3);
  EXPECT_EQ(back->followed(), standIn) << "made once";
  EXPECT_FLOAT_EQ(back->textureOffset.x, 0.0f);
}

TEST_F(StarLayerTest, ScrollingLayersDriftTheOtherWayAtFixedRates) {
  GameObject* f = GameObject::Create("StarsFront");
  ScrollUV* front = f->AddComponent<ScrollUV>();
  GameObject* b = GameObject::Create("StarsBack");
  b->transform().SetPosition(Vector3(3.0f, 0.0f, 50.0f));
  b->transform().SetLocalScale(Vector3(10.0f));
  ScrollUV* back = b->AddComponent<ScrollUV>();
  Frame(60);
  EXPECT_NEAR(front->textureOffset.y, -1.0f / 40.0f, 1e-5f);
  EXPECT_FLOAT_EQ(front->textureOffset.x, 0.0f);
  EXPECT_NEAR(back->textureOffset.y, -1.0f / 30.0f, 1e-5f);
  EXPECT_FLOAT_EQ(back->textureOffset.x, 0.5f);
}
