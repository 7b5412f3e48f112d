/*
 * Takes the ship through flying in, being steered by mouse or touch, colliding and flying off at
 * game over. MakeShip lays the two paths, builds the ship and runs its first frame; a test then
 * sets the input state and calls Frame, since no steering happens until a frame runs. The first
 * Play frame with a finger down only records the offset between finger and ship, and later frames
 * keep that offset. Expected positions therefore follow from how far the finger moves, not from
 * where it touches.
 */
#include "game/gameplay/Ufo.h"

#include "engine/physics/Rigidbody.h"
#include "game/gameplay/PlayManager.h"
#include "tests/game/gameplay/GameplayFixture.h"

using namespace engine;

namespace {
// A box-shaped hull 2 units wide, 1 high, 2 deep.
std::vector<Vector3> Hull() {
  std::vector<Vector3> p;
  // Two choices on each of three axes give the eight corners. The x values -1 and 1 make the half
  // width of 1 that the steering limits subtract.
  for (float x : {-1.0f, 1.0f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-1.0f, 1.0f}) p.emplace_back(x, y, z);
  return p;
}
}  // namespace

class UfoTest : public GameplayFixture {
 protected:
  // The paths are added before the ship because its first frame already needs them. After a
  // TearDown and SetUp the ship has to be made again, which also renews flyIn and goPath.
  Ufo* MakeShip(bool dummy = false, float adjustMinus = 0.0f, float adjustPlus = 0.0f) {
    // A fly-in of a tenth of a unit: it lands in the first frame.
    flyIn = AddPath("fly_in_path", {Vector3(0.0f, 1.4f, 25.0f), Vector3(0.0f, 1.5f, 25.0f)});
    goPath = AddPath("go_path", {Vector3(0.0f, 0.0f, 13.0f), Vector3(0.0f, 6.3f, 3.7f)});
    // The collider, the dummy flag and the adjustments are all filled in before EndBuild, so they
    // are in place when the first frame measures the hull.
    World::Current().BeginBuild();
    GameObject* go = GameObject::Create("ship");
    // This height is far from both paths, so a ship still at y -20 after the first frame has not
    // flown in.
    go->transform().SetPosition(Vector3(0.0f, -20.0f, 25.0f));
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    auto* mc = go->AddComponent<MeshCollider>();
    mc->points = Hull();
    Ufo* ufo = go->AddComponent<Ufo>();
    ufo->mc = mc;
    ufo->isDummy = dummy;
    ufo->AdjustColliderXMinus = adjustMinus;
    ufo->AdjustColliderXPlus = adjustPlus;
    World::Current().EndBuild();
    Frame();  // Start: measured, flown in
    return ufo;
  }
  Vector3 Pos(Ufo* u) { return u->transform().position(); }
  // The screen point of a world point on the play plane.
  Vector2 Screen(const Vector3& world) { return Vector2(Camera::main()->WorldToScreenPoint(world)); }
  // Leaves the button held: the next Frame sees the press, and it lasts until a test sets the
  // button to false.
  void Press(const Vector2& p) {
    Input::SetMousePosition(p.x, p.y);
    Input::SetMouseButton(0, true);
  }

  PathCreator* flyIn = nullptr;
  PathCreator* goPath = nullptr;
};

TEST_F(UfoTest, FliesInAndRestsFacingTheCamera) {
  Ufo* u = MakeShip();
  EXPECT_EQ(u->moveInPath.get(), flyIn);
  EXPECT_EQ(u->goPath.get(), goPath);
  EXPECT_LT(glm::length(Pos(u) - Vector3(0.0f, 1.5f, 25.0f)), 1e-6f);
  // A y of 1 in the quaternion is a half turn about the y axis; the sign is dropped because q and
  // -q are the same rotation.
  EXPECT_NEAR(std::fabs(u->transform().rotation().y), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(u->ufoColHalfWidth, 1.0f);
}

TEST_F(UfoTest, SteeringStopsAtTheLimits) {
  // Right, left, up, down, then right and left with the range shifted by the adjustments.
  for (int c = 0; c < 6; ++c) {
    // Case 0 uses the world the test framework has just set up; each later case rebuilds it, so
    // the ship starts from its rest again.
    if (c > 0) {
      TearDown();
      SetUp();
    }
    float minus = c >= 4 ? 1.5f : 0.0f, plus = c >= 4 ? -0.5f : 0.0f;
    Ufo* u = MakeShip(false, minus, plus);
    Vector3 start = Pos(u);
    Press(Screen(start));
    // This frame takes the offset while the finger is on the ship. Without it the far target would
    // be the first touch and the ship would not move.
    Frame();
    Vector3 target[] = {Vector3(100, 1.5f, 25), Vector3(-100, 1.5f, 25), Vector3(0, 100, 25),
                        Vector3(0, -100, 25), Vector3(100, 1.5f, 25), Vector3(-100, 1.5f, 25)};
    Input::SetMousePosition(Screen(target[c]).x, Screen(target[c]).y);
    Frame();
    Vector3 p = Pos(u);
    float w = bounds.x - 1.0f;
    switch (c) {
      case 0: EXPECT_FLOAT_EQ(p.x, w) << "right"; break;
      case 1: EXPECT_FLOAT_EQ(p.x, -w) << "left"; break;
      // The vertical limits are not symmetric: with bounds.y at 12 the ship could go up to 10 and
      // down to -3.
      case 2: EXPECT_FLOAT_EQ(p.y, bounds.y - 2.0f) << "up"; break;
      case 3: EXPECT_FLOAT_EQ(p.y, 9.0f - bounds.y) << "down"; break;
      // With bounds.x at 8, w is 7, so the ship stops at 7 - 0.5 = 6.5 on the right and at -(7 +
      // 1.5) = -8.5 on the left.
      case 4: EXPECT_FLOAT_EQ(p.x, w + plus) << "right, kept further in"; break;
      case 5: EXPECT_FLOAT_EQ(p.x, -(w + minus)) << "left, let further out"; break;
    }
    EXPECT_FLOAT_EQ(p.z, 25.0f) << "z never changes";
  }
}

TEST_F(UfoTest, KeepsTheOffsetFromTheFingerInsteadOfJumping) {
  Ufo* u = MakeShip();
  Vector3 start = Pos(u);
  // Down 2 units to the right of the ship: the ship stays where it is.
  Vector2 press = Screen(start + Vector3(2.0f, 0.0f, 0.0f));
  Press(press);
  Frame();
  EXPECT_LT(glm::length(Pos(u) - start), 1e-4f);
  // The finger moves 1 unit left: so does the ship.
  Vector2 moved = Screen(start + Vector3(1.0f, 0.0f, 0.0f));
  Input::SetMousePosition(moved.x, moved.y);
  Frame();
  EXPECT_NEAR(Pos(u).x, start.x - 1.0f, 1e-4f);

  // Lift and touch again anywhere: a new offset, the ship stays until the finger moves.
  Input::SetMouseButton(0, false);
  // A frame with the button up has to pass between the touches; otherwise the new position would
  // count as a drag of the old one.
  Frame();
  Vector3 here = Pos(u);
  Press(Screen(Vector3(-5.0f, -3.0f, 25.0f)));
  Frame();
  EXPECT_LT(glm::length(Pos(u) - here), 1e-4f);
}

TEST_F(UfoTest, AFingerHeldThroughTheCountdownTakesItsOffsetInPlay) {
  GameManager::gameState = GameState::PrepareGame;
  Ufo* u = MakeShip();
  Vector3 start = Pos(u);
  Input::SetTouches({Touch{0, Screen(start + Vector3(3.0f, 3.0f, 0.0f)), TouchPhase::Began}});
  Frame();
  Input::SetTouches({Touch{0, Screen(start + Vector3(-2.0f, 1.0f, 0.0f)), TouchPhase::Moved}});
  Frame();
  EXPECT_LT(glm::length(Pos(u) - start), 1e-6f) << "no steering outside Play";
  GameManager::gameState = GameState::Play;
  // The finger is now at (-2, 1) from the ship. An offset kept from its first touch at (3, 3)
  // would throw the ship 5 units left and 2 down here.
  Frame();
  EXPECT_LT(glm::length(Pos(u) - start), 1e-4f) << "the first Play frame takes the offset";
  Input::SetTouches({Touch{0, Screen(start + Vector3(-1.0f, 1.0f, 0.0f)), TouchPhase::Moved}});
  Frame();
  EXPECT_NEAR(Pos(u).x, start.x + 1.0f, 1e-4f);
}

// The finger that steers keeps steering while a second one is down; when it lifts, the other
// takes over from where the ship stands. The mouse the platform echoes meanwhile is not a finger.
TEST_F(UfoTest, TheSteeringFingerKeepsSteeringAndTheOtherTakesOverWithoutAJump) {
  Ufo* u = MakeShip();
  const Vector3 start = Pos(u);
  const Vector3 right(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  // Passes the whole list of touches for one frame, so a finger that has gone is simply left out
  // of the next call.
  auto fingers = [&](std::vector<Touch> t) {
    Input::SetTouches(std::move(t));
    Frame();
  };
  fingers({Touch{0, Screen(start), TouchPhase::Began}});
  fingers({Touch{0, Screen(start - right), TouchPhase::Moved}});
  EXPECT_NEAR(Pos(u).x, start.x - 1.0f, 1e-4f);

  // A second finger comes down far away; the echoed mouse is held somewhere else again.
  Press(Screen(start + 4.0f * up));
  fingers({Touch{0, Screen(start - right), TouchPhase::Stationary}, Touch{1, Screen(start + 3.0f * right), TouchPhase::Began}});
  EXPECT_LT(glm::length(Pos(u) - (start - right)), 1e-4f) << "no jump when a second finger comes down";
  // The fingers move in opposite directions, the first by +2 and the second by -6, so following
  // the second or their mean would send the ship left.
  fingers({Touch{0, Screen(start + right), TouchPhase::Moved}, Touch{1, Screen(start - 3.0f * right), TouchPhase::Moved}});
  EXPECT_NEAR(Pos(u).x, start.x + 1.0f, 1e-4f) << "the first finger still steers";

  // The steering finger lifts: no jump, and the one left down steers from here on.
  fingers({Touch{0, Screen(start + right), TouchPhase::Ended}, Touch{1, Screen(start - 3.0f * right), TouchPhase::Stationary}});
  const Vector3 handedOver = Pos(u);
  EXPECT_LT(glm::length(handedOver - (start + right)), 1e-4f);
  // The ship stands at +1 and finger 1 at -3, so the new offset is 4; the move to -2 then puts the
  // ship at +2.
  fingers({Touch{1, Screen(start - 3.0f * right), TouchPhase::Stationary}});
  EXPECT_LT(glm::length(Pos(u) - handedOver), 1e-4f) << "the new finger takes its own offset";
  fingers({Touch{1, Screen(start - 2.0f * right + up), TouchPhase::Moved}});
  EXPECT_NEAR(Pos(u).x, handedOver.x + 1.0f, 1e-4f);
  EXPECT_NEAR(Pos(u).y, handedOver.y + 1.0f, 1e-4f);
  // This is the finger's id, not its place in the list, which is 0 now that it is the only touch.
  EXPECT_EQ(u->steeringFinger, 1);
}

TEST_F(UfoTest, ADummyNeverFliesNorSteersButForwardsCollisions) {
  GameObject* pmObject = GameObject::Create("PlayManager");
  pmObject->AddComponent<PlayManager>();
  Ufo* u = MakeShip(true);
  // MakeShip has added both paths for the dummy too, so the empty references show that it does not
  // take them.
  EXPECT_FALSE(u->moveInPath);
  EXPECT_FALSE(u->goPath);
  EXPECT_EQ(Pos(u), Vector3(0.0f, -20.0f, 25.0f)) << "no fly-in";
  // Play is set so that the state cannot be what holds the ship still.
  GameManager::gameState = GameState::Play;
  Press(Screen(Vector3(0.0f, 0.0f, 25.0f)));
  Frame();
  Input::SetMousePosition(10.0f, 10.0f);
  Frame();
  EXPECT_EQ(Pos(u), Vector3(0.0f, -20.0f, 25.0f)) << "no steering";

  // The two objects differ only in name, so the name decides. The rock goes first, while the state
  // is still Play.
  GameObject* rock = GameObject::Create("Rock");
  Collision notMeteor;
  notMeteor.gameObject = rock;
  u->OnCollisionEnter(notMeteor);
  EXPECT_EQ(GameManager::gameState, GameState::Play) << "only meteors end the game";
  GameObject* meteor = GameObject::Create("Meteor(Clone)");
  Collision hit;
  hit.gameObject = meteor;
  u->OnCollisionEnter(hit);
  EXPECT_EQ(GameManager::gameState, GameState::GameOver);
}

TEST_F(UfoTest, GameOverFlightStartsAtTheShipAndEndsAtItsRest) {
  Ufo* u = MakeShip();
  u->transform().SetPosition(Vector3(3.0f, -2.0f, 25.0f));
  u->PlayGameOverAnim();
  // The path's start takes x and y from the ship but keeps its own z of 13 instead of the ship's
  // 25.
  EXPECT_LT(glm::length(goPath->bezierPath().GetPoint(0) - Vector3(3.0f, -2.0f, 13.0f)), 1e-6f);
  Time::SetTimeScale(0.0f);
  Vector3 frozen = Pos(u);
  Frame(10);
  EXPECT_EQ(Pos(u), frozen) << "no frame time, no flight";
  Time::SetTimeScale(1.0f);
  Frame(120);
  // Only the start of the path was moved, so the flight still ends at the last point given in
  // MakeShip.
  EXPECT_LT(glm::length(Pos(u) - Vector3(0.0f, 6.3f, 3.7f)), 1e-6f);
  EXPECT_NEAR(std::fabs(u->transform().rotation().y), 1.0f, 1e-6f);
}

TEST_F(UfoTest, WithoutPathsTheShipStaysAndTheErrorIsLogged) {
  // MakeShip is bypassed, so no path is added, and the ship gets no mesh collider either.
  World::Current().BeginBuild();
  GameObject* go = GameObject::Create("ship");
  go->AddComponent<Rigidbody>()->SetKinematic(true);
  Ufo* u = go->AddComponent<Ufo>();
  World::Current().EndBuild();
  Frame(3);
  u->PlayGameOverAnim();
  Frame(3);
  EXPECT_EQ(go->transform().position(), Vector3(0.0f));
  EXPECT_GE(errors.size(), 2u);
}
