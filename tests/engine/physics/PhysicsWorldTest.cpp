#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> events;

// "m" and 3 give "m3" (built by appending: g++ 12 warns falsely on "m" + std::to_string(3)).
std::string Named(const char* prefix, int i, const char* suffix = "") {
  std::string s(prefix);
  s += std::to_string(i);
  s += suffix;
  return s;
}

// Writes down every contact event its object gets, with the other side's name.
class ContactLog : public Behaviour {
 public:
  void OnCollisionEnter(const Collision& c) override {
    events.push_back(gameObject().name() + " hit " + c.gameObject->name());
    last = c;
  }
  void OnTriggerEnter(Collider& other) override {
    events.push_back(gameObject().name() + " entered " + other.gameObject().name());
  }
  Collision last;
};

class StepCounter : public Behaviour {
 public:
  void FixedUpdate() override { ++steps; }
  int steps = 0;
};

class PhysicsWorldTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    events.clear();
    physics = &PhysicsWorld::Install(eng());
    counter = GameObject::Create("counter")->AddComponent<StepCounter>();
    Frame();
  }

  static GameObject* Make(const std::string& name, const Vector3& at) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<ContactLog>();
    return go;
  }
  static Rigidbody* Body(GameObject* go, bool gravity = true, bool kinematic = false) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(gravity);
    rb->SetKinematic(kinematic);
    return rb;
  }
  static SphereCollider* Sphere(GameObject* go, float radius = 0.5f, bool trigger = false) {
    auto* c = go->AddComponent<SphereCollider>();
    c->radius = radius;
    c->SetTrigger(trigger);
    return c;
  }
  static BoxCollider* Box(GameObject* go, const Vector3& size, bool trigger = false) {
    auto* c = go->AddComponent<BoxCollider>();
    c->size = size;
    c->SetTrigger(trigger);
    return c;
  }
  // Frames until this many physics steps have run (a frame of 1/60 s holds one at most).
  void Steps(int n) {
    int base = counter->steps;
    while (counter->steps - base < n) Frame();
  }

  PhysicsWorld* physics = nullptr;
  StepCounter* counter = nullptr;
};

TEST_F(PhysicsWorldTest, FallingBodyIntegratesWorldGravityEachFixedStep) {
  auto* go = Make("ball", Vector3(0, 100, 0));
  auto* rb = Body(go);
  Sphere(go);
  int base = counter->steps;
  Frame(60);  // one second of frames: 50 fixed steps of 0.02 s
  int n = counter->steps - base;
  ASSERT_EQ(n, 50);
  const float g = 9.81f, dt = 0.02f;
  EXPECT_NEAR(rb->velocity().y, -g * dt * n, 1e-3f);
  // Semi-implicit Euler: the new velocity moves the body.
  EXPECT_NEAR(go->transform().position().y, 100.0f - g * dt * dt * n * (n + 1) / 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(go->transform().position().x, 0.0f);
}

TEST_F(PhysicsWorldTest, GravitySwitchAndTimeScaleZero) {
  auto* go = Make("float", Vector3(0, 5, 0));
  auto* rb = Body(go, false);
  Sphere(go);
  Frame(30);
  EXPECT_EQ(go->transform().position(), Vector3(0, 5, 0));
  EXPECT_EQ(rb->velocity(), Vector3(0.0f));

  rb->SetUseGravity(true);
  Steps(1);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);

  Time::SetTimeScale(0.0f);
  Vector3 frozen = go->transform().position();
  Vector3 v = rb->velocity();
  Frame(30);
  EXPECT_EQ(go->transform().position(), frozen);
  EXPECT_EQ(rb->velocity(), v);
  Time::SetTimeScale(1.0f);

  rb->SetUseGravity(false);
  Steps(3);
  EXPECT_NEAR(rb->velocity().y, v.y, 1e-5f);  // coasting: no more pull
}

TEST_F(PhysicsWorldTest, ForceModesOverOneStep) {
  struct Case {
    ForceMode mode;
    float linear;   // velocity after one step from a push of 10 on a body of mass 2
    float angular;  // angular velocity after a torque of 1 on a ball of inertia 0.2
    bool atOnce;
  };
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2.0f * 0.02f, 1.0f / 0.2f * 0.02f, false},
      {ForceMode::Acceleration, 10.0f * 0.02f, 1.0f * 0.02f, false},
      {ForceMode::Impulse, 10.0f / 2.0f, 1.0f / 0.2f, true},
      {ForceMode::VelocityChange, 10.0f, 1.0f, true},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i);
    auto* go = Make(Named("pushed", i), Vector3(10.0f * i, 0, 0));
    auto* rb = Body(go, false);
    rb->SetMass(2.0f);
    Sphere(go, 0.5f);  // inertia 2/5 m r^2 = 0.2
    Frame();
    rb->AddForce(Vector3(10, 0, 0), c.mode);
    rb->AddTorque(Vector3(0, 0, 1), c.mode);
    if (c.atOnce) {
      EXPECT_NEAR(rb->velocity().x, c.linear, 1e-4f);
      EXPECT_NEAR(rb->angularVelocity().z, c.angular, 1e-4f);
    } else {
      EXPECT_EQ(rb->velocity().x, 0.0f);
    }
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.linear, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().z, c.angular, 1e-4f);
    // Force and Acceleration act for that one step only.
    Steps(2);
    EXPECT_NEAR(rb->velocity().x, c.linear, 1e-4f);
    ++i;
  }
}

TEST_F(PhysicsWorldTest, PushesBeforeTheBodyIsBuiltAreKept) {
  auto* go = Make("early", Vector3(0, 0, 0));
  auto* rb = Body(go, false);
  Sphere(go);
  rb->SetVelocity(Vector3(1, 0, 0));
  rb->AddTorque(Vector3(0, 0, 1), ForceMode::Force);
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
  EXPECT_GT(rb->angularVelocity().z, 0.0f);
  // Without a world the values stay on the component.
}

TEST_F(PhysicsWorldTest, KinematicShipEntersStaticTriggerAndIsHitByDynamicBody) {
  auto* trigger = Make("gate", Vector3(10, 0, 0));
  Box(trigger, Vector3(0.2f, 1, 4), true);  // static: no body
  auto* ship = Make("ship", Vector3(0, 0, 0));
  Body(ship, false, true);
  Box(ship, Vector3(2, 1, 1));
  Frame(5);
  EXPECT_TRUE(events.empty());

  ship->transform().SetPosition(Vector3(10, 0, 0));  // moved by code
  Frame(3);
  EXPECT_EQ(events, (std::vector<std::string>{"gate entered ship", "ship entered gate"}));
  events.clear();

  auto* rock = Make("rock", Vector3(10.8f, 3, 0));
  auto* rockBody = Body(rock);
  Sphere(rock, 0.5f);
  Frame(60);
  ASSERT_EQ(events, (std::vector<std::string>{"ship hit rock", "rock hit ship"}));
  Collision seenByShip = ship->GetComponent<ContactLog>()->last;
  EXPECT_EQ(seenByShip.gameObject, rock);
  EXPECT_EQ(seenByShip.rigidbody, rockBody);
  EXPECT_EQ(seenByShip.collider, rock->GetComponent<SphereCollider>());
  EXPECT_NEAR(seenByShip.contactPoint.y, 0.5f, 0.1f);
  EXPECT_NEAR(seenByShip.contactPoint.x, 10.8f, 0.1f);
  Collision seenByRock = rock->GetComponent<ContactLog>()->last;
  EXPECT_EQ(seenByRock.gameObject, ship);
  EXPECT_EQ(seenByRock.collider, ship->GetComponent<BoxCollider>());
  // The rock rests on the ship; the kinematic ship stays where code put it.
  EXPECT_EQ(ship->transform().position(), Vector3(10, 0, 0));
  EXPECT_NEAR(rock->transform().position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsWorldTest, FastMeteorDoesNotPassThroughTheShip) {
  auto* ship = Make("ship", Vector3(0, 0, 25));
  Body(ship, false, true);
  Box(ship, Vector3(2, 0.3f, 2));
  // A high level's meteor: four units a step, far more than the ship is thick.
  auto* meteor = Make("Meteor", Vector3(0.3f, 9.0f, 25));
  auto* rb = Body(meteor, false);
  Sphere(meteor, 0.25f);
  rb->SetVelocity(Vector3(0, -200, 0));
  // Others as fast, in open space, fall on without a sweep.
  auto* far = Make("far", Vector3(30, 9, 25));
  Body(far, false)->SetVelocity(Vector3(0, -200, 0));
  Sphere(far, 0.25f);
  Steps(6);
  EXPECT_EQ(events, (std::vector<std::string>{"ship hit Meteor", "Meteor hit ship"}));
  EXPECT_GT(meteor->transform().position().y, -1.0f);
  EXPECT_LT(far->transform().position().y, -10.0f);
}

TEST_F(PhysicsWorldTest, FastMeteorCrossingAThinTriggerStillEntersItOnce) {
  auto* gate = Make("gate", Vector3(0, 0, 25));
  Box(gate, Vector3(40, 0.5f, 4), true);
  // Four units a step: it is above the gate at one step and below it at the next.
  auto* meteor = Make("Meteor", Vector3(0, 9.0f, 25));
  Body(meteor, false)->SetVelocity(Vector3(0, -200, 0));
  Sphere(meteor, 0.25f);
  // A slow one enters by touching, and only once.
  auto* slow = Make("slow", Vector3(5, 1.0f, 25));
  Body(slow, false)->SetVelocity(Vector3(0, -5, 0));
  Sphere(slow, 0.25f);
  Steps(30);
  EXPECT_LT(meteor->transform().position().y, -50.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"gate entered Meteor", "Meteor entered gate", "gate entered slow",
                                              "slow entered gate"}));
}

TEST_F(PhysicsWorldTest, KinematicAgainstStaticSolidIsNoCollision) {
  auto* wall = Make("wall", Vector3(0, 0, 0));
  Box(wall, Vector3(1, 1, 1));
  auto* ship = Make("ship", Vector3(5, 0, 0));
  Body(ship, false, true);
  Box(ship, Vector3(1, 1, 1));
  Frame(2);
  ship->transform().SetPosition(Vector3(0.2f, 0, 0));
  Frame(5);
  EXPECT_TRUE(events.empty());
}

TEST_F(PhysicsWorldTest, CollisionBeginIsReportedOncePerBegin) {
  auto* ground = Make("ground", Vector3(0, -0.5f, 0));
  Box(ground, Vector3(20, 1, 20));
  auto* crate = Make("crate", Vector3(0, 2, 0));
  auto* rb = Body(crate);
  Box(crate, Vector3(1, 1, 1));
  Frame(120);  // falls, lands and rests for well over a second
  EXPECT_EQ(events, (std::vector<std::string>{"ground hit crate", "crate hit ground"}));

  // Lifted off by code, it falls and lands again: a second begin.
  crate->transform().SetPosition(Vector3(0, 3, 0));
  rb->SetVelocity(Vector3(0.0f));
  Frame(120);
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(PhysicsWorldTest, BallRidingAMovingPlatformBeginsOnce) {
  auto* deck = Make("deck", Vector3(0, 0, 0));
  Body(deck, false, true);
  Box(deck, Vector3(30, 0.5f, 4));
  auto* ball = Make("ball", Vector3(0, 1.5f, 0));
  Body(ball);
  Sphere(ball, 0.5f);
  for (int f = 0; f < 240; ++f) {
    // The deck sways and bobs under the ball, as the ship does under the player's finger.
    deck->transform().SetPosition(Vector3(std::sin(f * 0.05f) * 2.0f, std::sin(f * 0.11f) * 0.05f, 0));
    Frame();
  }
  EXPECT_EQ(events, (std::vector<std::string>{"deck hit ball", "ball hit deck"}));
}

TEST_F(PhysicsWorldTest, TriggerReachesBothSidesAndDynamicTriggerBodies) {
  // A falling ball with a trigger collider crosses a static solid slab and a static trigger.
  auto* slab = Make("slab", Vector3(0, 0, 0));
  Box(slab, Vector3(4, 0.2f, 4));
  auto* zone = Make("zone", Vector3(0, -3, 0));
  Box(zone, Vector3(4, 1, 4), true);
  auto* ghost = Make("ghost", Vector3(0, 2, 0));
  Body(ghost);
  Sphere(ghost, 0.3f, true);
  Frame(90);
  EXPECT_EQ(events, (std::vector<std::string>{"ghost entered slab", "slab entered ghost", "zone entered ghost",
                                              "ghost entered zone"}));
  // A trigger does not stop what passes through it.
  EXPECT_LT(ghost->transform().position().y, -3.0f);
}

TEST_F(PhysicsWorldTest, StaticTriggerAndStaticColliderDoNotMeet) {
  auto* zone = Make("zone", Vector3(0, 0, 0));
  Box(zone, Vector3(4, 4, 4), true);
  auto* post = Make("post", Vector3(0, 0, 0));
  Box(post, Vector3(1, 1, 1));
  Frame(5);
  EXPECT_TRUE(events.empty());
}

TEST_F(PhysicsWorldTest, DestroyedInactiveOrDisabledLeaveTheWorld) {
  auto* zone = Make("zone", Vector3(0, 0, 0));
  Box(zone, Vector3(10, 1, 10), true);
  auto* a = Make("a", Vector3(-3, 2, 0));
  Body(a);
  Sphere(a);
  auto* b = Make("b", Vector3(0, 2, 0));
  Body(b);
  Sphere(b);
  auto* c = Make("c", Vector3(3, 2, 0));
  Body(c);
  auto* cCollider = Sphere(c);
  physics->Flush();
  EXPECT_EQ(physics->BodyCount(), 4u);

  Destroy(a);
  b->SetActive(false);
  cCollider->SetEnabled(false);  // c still falls, but touches nothing
  Frame(60);
  EXPECT_TRUE(events.empty());
  physics->Flush();
  EXPECT_EQ(physics->BodyCount(), 2u);  // the zone and c's body
  EXPECT_LT(c->transform().position().y, -2.0f);
  EXPECT_EQ(b->transform().position(), Vector3(0, 2, 0));

  // Back in the world, b falls from where it was left.
  b->SetActive(true);
  Frame(60);
  EXPECT_EQ(events, (std::vector<std::string>{"zone entered b", "b entered zone"}));
}

TEST_F(PhysicsWorldTest, ScriptMovesDynamicBodyAndItKeepsItsVelocity) {
  auto* go = Make("meteor", Vector3(0, 0, 0));
  auto* rb = Body(go, false);
  Sphere(go);
  rb->SetVelocity(Vector3(0, -2, 0));
  Steps(2);
  go->transform().SetPosition(Vector3(5, 20, 25));
  Steps(1);
  Vector3 p = go->transform().position();
  EXPECT_NEAR(p.x, 5.0f, 1e-5f);
  EXPECT_NEAR(p.y, 20.0f - 2.0f * 0.02f, 1e-4f);
  EXPECT_NEAR(p.z, 25.0f, 1e-5f);
}

TEST_F(PhysicsWorldTest, EventsOfOneStepGoOutInColliderCreationOrder) {
  // Built in an order Bullet has no reason to keep: ids far apart, positions shuffled.
  auto* zone = Make("zone", Vector3(0, 0, 0));
  Box(zone, Vector3(40, 1, 4), true);
  const float xs[] = {12.0f, -15.0f, 3.0f, -4.0f, 8.0f, 0.0f};
  for (int i = 0; i < 6; ++i) {
    auto* go = Make(Named("m", i), Vector3(xs[i], 0.2f, 0));
    Body(go, false, true);
    Sphere(go, 0.3f);
  }
  Frame(3);
  std::vector<std::string> expected;
  for (int i = 0; i < 6; ++i) {
    expected.push_back(Named("zone entered m", i));
    expected.push_back(Named("m", i, " entered zone"));
  }
  EXPECT_EQ(events, expected);
}

TEST_F(PhysicsWorldTest, ChildCollidersJoinTheParentsBody) {
  auto* ship = Make("ship", Vector3(0, 5, 0));
  auto* rb = Body(ship);
  auto* wing = GameObject::Create("wing");
  wing->transform().SetParent(&ship->transform());
  wing->transform().SetLocalPosition(Vector3(3, 0, 0));
  Box(wing, Vector3(1, 1, 1));
  auto* ground = Make("ground", Vector3(0, 0, 0));
  Box(ground, Vector3(100, 1, 100));
  Frame(90);
  // One body for the ship and its wing, which lands on the ground.
  EXPECT_EQ(physics->BodyCount(), 2u);
  EXPECT_EQ(wing->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  ASSERT_FALSE(events.empty());
  // The wing is older than the ground; its body's object hears it for the wing.
  EXPECT_EQ(events, (std::vector<std::string>{"ship hit ground", "ground hit ship"}));
}

TEST_F(PhysicsWorldTest, ConvexMeshColliderIsScaledHull) {
  auto* ship = Make("ship", Vector3(0, 0, 0));
  ship->transform().SetLocalScale(Vector3(2, 1, 1));
  Body(ship, false, true);
  auto* mc = ship->AddComponent<MeshCollider>();
  mc->points = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 1, 0}};
  Bounds b = mc->bounds();
  EXPECT_EQ(b.center, Vector3(0, 0.5f, 0));
  EXPECT_EQ(b.extents, Vector3(2, 0.5f, 1));

  // A ball dropped over the wide side hits the hull only because of the scale.
  auto* plain = Make("plain", Vector3(0, 0, 10));
  Body(plain, false, true);
  plain->AddComponent<MeshCollider>()->points = mc->points;
  auto* rock = Make("rock", Vector3(1.5f, 2, -0.8f));
  Body(rock);
  Sphere(rock, 0.2f);
  auto* miss = Make("miss", Vector3(1.5f, 2, 9.2f));
  Body(miss);
  Sphere(miss, 0.2f);
  Frame(60);
  EXPECT_EQ(events, (std::vector<std::string>{"ship hit rock", "rock hit ship"}));
}

TEST_F(PhysicsWorldTest, BoundsAreWorldBoxes) {
  auto* go = GameObject::Create("b");
  go->transform().SetPosition(Vector3(1, 2, 3));
  go->transform().SetRotation(Euler(0, 90, 0));
  go->transform().SetLocalScale(Vector3(2, 1, 1));
  auto* box = go->AddComponent<BoxCollider>();
  box->size = Vector3(1, 2, 4);
  box->center = Vector3(0.5f, 0, 0);
  Bounds b = box->bounds();
  // Scaled to 2 x 2 x 4 about a centre at x 1, then turned a quarter about y.
  EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.center.z, 3.0f - 1.0f, 1e-5f);
  EXPECT_NEAR(b.extents.x, 2.0f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);

  auto* sphere = go->AddComponent<SphereCollider>();
  sphere->radius = 0.5f;
  Bounds s = sphere->bounds();
  EXPECT_EQ(s.extents, Vector3(1.0f));  // the largest scale axis
  EXPECT_NEAR(s.center.x, 1.0f, 1e-5f);
}

TEST_F(PhysicsWorldTest, HandlerThatSwitchesTheOtherSideOffStopsItsEvents) {
  // As a catch does: the first side's handler deactivates the other object.
  class Catcher : public Behaviour {
   public:
    void OnTriggerEnter(Collider& other) override {
      events.push_back("caught " + other.gameObject().name());
      other.gameObject().SetActive(false);
    }
  };
  auto* net = GameObject::Create("net");
  net->AddComponent<Catcher>();
  Body(net, false, true);
  Box(net, Vector3(4, 4, 4), true);
  auto* weener = Make("weener", Vector3(0, 0.5f, 0));
  Body(weener, false);
  Sphere(weener, 0.3f);
  Frame(5);
  EXPECT_EQ(events, (std::vector<std::string>{"caught weener"}));
}

// The same scene in two fresh engines, one after the other: bit-identical poses and events.
TEST(PhysicsDeterminismTest, SameSceneTwiceGivesTheSameEventsAndPoses) {
  Log::SetStderr(false);
  auto run = []() {
    VirtualClock clock;
    Engine engine(clock);
    PhysicsWorld::Install(engine);
    events.clear();
    auto* ground = GameObject::Create("ground");
    ground->AddComponent<ContactLog>();
    ground->transform().SetPosition(Vector3(0, -1, 0));
    ground->AddComponent<BoxCollider>()->size = Vector3(30, 1, 30);
    std::vector<GameObject*> rocks;
    for (int i = 0; i < 12; ++i) {
      auto* go = GameObject::Create(Named("r", i));
      go->AddComponent<ContactLog>();
      go->transform().SetPosition(Vector3((i % 4) * 0.7f, 1.0f + i * 0.9f, (i / 4) * 0.6f));
      go->AddComponent<Rigidbody>();
      if (i % 2) {
        go->AddComponent<SphereCollider>()->radius = 0.4f;
      } else {
        go->AddComponent<BoxCollider>()->size = Vector3(0.7f);
      }
      rocks.push_back(go);
    }
    for (int f = 0; f < 150; ++f) {
      clock.Advance(1.0 / 60.0);
      engine.Frame();
    }
    std::vector<std::string> out;
    for (GameObject* go : rocks) {
      Vector3 p = go->transform().position();
      char buf[96];
      std::snprintf(buf, sizeof buf, "%a %a %a", p.x, p.y, p.z);
      out.push_back(buf);
    }
    out.insert(out.end(), events.begin(), events.end());
    return out;
  };
  auto first = run();
  auto second = run();
  EXPECT_GT(first.size(), 12u + 10u);
  EXPECT_EQ(first, second);
}

class LatePhysicsTest : public EngineFixture {};

TEST_F(LatePhysicsTest, BodiesEnabledBeforeTheWorldJoinIt) {
  auto* go = GameObject::Create("early");
  go->transform().SetPosition(Vector3(0, 10, 0));
  auto* rb = go->AddComponent<Rigidbody>();
  go->AddComponent<SphereCollider>();
  rb->SetVelocity(Vector3(1, 0, 0));  // kept on the component until there is a world
  EXPECT_EQ(rb->velocity(), Vector3(1, 0, 0));
  Frame(5);
  EXPECT_EQ(go->transform().position(), Vector3(0, 10, 0));

  PhysicsWorld& physics = PhysicsWorld::Install(eng());
  physics.Flush();
  EXPECT_EQ(physics.BodyCount(), 1u);
  Frame(5);
  EXPECT_LT(go->transform().position().y, 10.0f);
  EXPECT_GT(go->transform().position().x, 0.0f);
  EXPECT_EQ(&PhysicsWorld::Install(eng()), &physics);
}

}  // namespace
