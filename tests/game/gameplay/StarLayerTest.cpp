/*
 * Checks how the two kinds of star layer move their textures: one follows a ship sideways and
 * drifts at a speed that can be set, the other scrolls at fixed rates. The object's name,
 * StarsFront or StarsBack, selects the speed and the sideways formula, so the tests name their
 * objects with care. Offsets are read from the renderer's material or, where there is no renderer,
 * from the component itself. Drift is checked after counted frames, 60 to the second.
 */
#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/FollowUV.h"
#include "game/gameplay/ScrollUV.h"
#include "tests/game/gameplay/GameplayFixture.h"

using namespace engine;

namespace {
// The offset the renderer draws the layer with: its own material's.
Vector2 Offset(const Component* layer) {
  return layer->GetComponent<MeshRenderer>()->material.mainTextureOffset;
}
}  // namespace

class StarLayerTest : public GameplayFixture {
 protected:
  // The horizontal scale is a parameter because the sideways offset is divided by it. The ship is
  // handed over before the first frame and may be null.
  FollowUV* Layer(const std::string& name, float scaleX, GameObject* ufo) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetLocalScale(Vector3(scaleX, 1.0f, 1.0f));
    go->AddComponent<MeshRenderer>();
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
  // The front layer starts half a texture to the side, the rear one at zero, with the ship at x =
  // 0.
  EXPECT_FLOAT_EQ(Offset(front).x, 0.5f);
  EXPECT_FLOAT_EQ(Offset(back).x, 0.0f);
  // Together with the frame above this makes 60, one second, so the drift equals the speed itself.
  Frame(59);
  EXPECT_NEAR(Offset(front).y, 0.3f, 1e-4f);
  EXPECT_NEAR(Offset(back).y, 0.06f, 1e-5f);

  // Four units to the right with parallax 2 on a layer of scale 10: a fifth of a texture.
  ufo->transform().SetPosition(Vector3(4.0f, 0.0f, 25.0f));
  // Stops the game clock so that the vertical offset can be compared exactly while the ship's move
  // still shows.
  Time::SetTimeScale(0.0f);
  float y = Offset(back).y;
  Frame();
  EXPECT_FLOAT_EQ(Offset(back).x, 0.2f);
  EXPECT_FLOAT_EQ(Offset(front).x, 0.7f);
  EXPECT_EQ(Offset(back).y, y) << "no drift while paused, but it still follows";

  // A renamed layer changes its speed and its formula.
  Time::SetTimeScale(1.0f);
  back->gameObject().SetName("StarsFront");
  Frame();
  EXPECT_FLOAT_EQ(Offset(back).x, 0.7f);
  // The speed is now the 9.0 set for the front: one frame adds 9 / 60 = 0.15 to the offset reached
  // so far, which is not reset.
  EXPECT_NEAR(Offset(back).y - y, 9.0f / 60.0f, 1e-4f);
}

TEST_F(StarLayerTest, WithoutAShipItFollowsAStandInAtTheOrigin) {
  FollowUV* back = Layer("StarsBack", 10.0f, nullptr);
  Frame(3);
  ASSERT_NE(back->followed(), nullptr);
  EXPECT_EQ(back->followed()->transform().position(), Vector3(0.0f));
  GameObject* standIn = back->followed();
  Frame(3);
  EXPECT_EQ(back->followed(), standIn) << "made once";
  EXPECT_FLOAT_EQ(Offset(back).x, 0.0f);
}

TEST_F(StarLayerTest, ScrollingLayersDriftTheOtherWayAtFixedRates) {
  GameObject* f = GameObject::Create("StarsFront");
  f->AddComponent<MeshRenderer>();
  ScrollUV* front = f->AddComponent<ScrollUV>();
  GameObject* b = GameObject::Create("StarsBack");
  // Position and scale differ from the front layer's on purpose: the sideways offset must stay at
  // 0.5 whatever they are.
  b->transform().SetPosition(Vector3(3.0f, 0.0f, 50.0f));
  b->transform().SetLocalScale(Vector3(10.0f));
  b->AddComponent<MeshRenderer>();
  ScrollUV* back = b->AddComponent<ScrollUV>();
  Frame(60);
  // After one second the offset equals the rate, -0.025 for the front layer.
  EXPECT_NEAR(Offset(front).y, -1.0f / 40.0f, 1e-5f);
  EXPECT_FLOAT_EQ(Offset(front).x, 0.0f);
  EXPECT_NEAR(Offset(back).y, -1.0f / 30.0f, 1e-5f);
  EXPECT_FLOAT_EQ(Offset(back).x, 0.5f);
}

TEST_F(StarLayerTest, ALayerWithoutARendererSaysSoOnceAndKeepsItsRules) {
  // Hides the fixture's list of the same name. This counter takes in only the lines about a
  // missing renderer.
  int errors = 0;
  int listener = Log::AddListener([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error && line.find("has no MeshRenderer") != std::string::npos) ++errors;
  });
  GameObject* go = GameObject::Create("StarsFront");
  FollowUV* follow = go->AddComponent<FollowUV>();
  follow->speedFrontStars = 0.6f;
  GameObject* other = GameObject::Create("StarsBack");
  ScrollUV* scroll = other->AddComponent<ScrollUV>();
  // Half a second: 0.6 * 0.5 = 0.3 for the following layer and -1/30 * 0.5 = -1/60 for the
  // scrolling one.
  Frame(30);
  EXPECT_EQ(errors, 2) << "one line for each layer, not one a frame";
  EXPECT_FLOAT_EQ(follow->textureOffset().x, 0.5f);
  EXPECT_NEAR(follow->textureOffset().y, 0.3f, 1e-4f);
  EXPECT_NEAR(scroll->textureOffset().y, -1.0f / 60.0f, 1e-5f);
  // The listener holds a reference to the local counter, so it has to go before the test returns.
  Log::RemoveListener(listener);
}
