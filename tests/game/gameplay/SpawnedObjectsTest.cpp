// The small components of what falls: gravity of its own, removal below the view, the cheer.
#include <set>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/CustomGravity.h"
#include "game/gameplay/EffectDuration.h"
#include "game/gameplay/Meteor.h"
#include "game/gameplay/RewardText.h"
#include "game/gameplay/SpawnableDestroyer.h"
#include "tests/game/gameplay/GameplayFixture.h"

using namespace engine;

class SpawnedObjectsTest : public GameplayFixture {};

TEST_F(SpawnedObjectsTest, EachBodyFallsWithItsOwnGravityWhateverItsMass) {
  // The second and third cases share a scale but weigh 1 and 50, so they must reach the same
  // speed; a pull applied as plain force would make them differ.
  struct Case {
    float scale;
    float mass;
  } cases[] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {2.0f, 50.0f}, {0.4f, 0.1f}};
  std::vector<Rigidbody*> bodies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    GameObject* go = GameObject::Create("faller");
    // Five units apart, so that the spheres do not touch and push each other sideways.
    go->transform().SetPosition(Vector3(static_cast<float>(i) * 5.0f, 100.0f, 25.0f));
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(cases[i].mass);
    go->AddComponent<SphereCollider>();
    go->AddComponent<CustomGravity>()->gravityScale = cases[i].scale;
    bodies.push_back(rb);
  }
  EXPECT_FALSE(bodies[0]->useGravity()) << "the engine's own gravity is off";
  Frame(60);  // 50 physics steps: one second
  for (size_t i = 0; i < bodies.size(); ++i) {
    // After one second the speed is 9.81 times the scale, so 19.62 for scale 2. One physics step
    // adds about 0.196 times the scale, four times the tolerance, so a single step too many or too
    // few would fail.
    EXPECT_NEAR(bodies[i]->velocity().y, -9.81f * cases[i].scale, 0.05f * cases[i].scale) << i;
    EXPECT_NEAR(bodies[i]->velocity().x, 0.0f, 1e-4f);
  }
}

TEST_F(SpawnedObjectsTest, RemovedOnlyOnceWellBelowTheView) {
  // The view ends at -bounds.y, so the limit lies another half height below it. Objects 0.01 to
  // either side show that the cut is exactly there.
  float limit = -2.0f * bounds.y;
  GameObject* above = GameObject::Create("above");
  above->transform().SetPosition(Vector3(0.0f, limit + 0.01f, 25.0f));
  above->AddComponent<SpawnableDestroyer>();
  GameObject* below = GameObject::Create("below");
  below->transform().SetPosition(Vector3(0.0f, limit - 0.01f, 25.0f));
  below->AddComponent<SpawnableDestroyer>();
  GameObject* meteorAbove = GameObject::Create("meteorAbove");
  meteorAbove->transform().SetPosition(Vector3(0.0f, limit + 0.01f, 25.0f));
  // Added without a SpawnableDestroyer, since Meteor has to apply the same limit by itself.
  meteorAbove->AddComponent<Meteor>();
  GameObject* meteorBelow = GameObject::Create("meteorBelow");
  meteorBelow->transform().SetPosition(Vector3(0.0f, limit - 0.01f, 25.0f));
  meteorBelow->AddComponent<Meteor>();
  Frame();
  EXPECT_NE(GameObject::Find("above"), nullptr);
  EXPECT_EQ(GameObject::Find("below"), nullptr);
  EXPECT_NE(GameObject::Find("meteorAbove"), nullptr);
  EXPECT_EQ(GameObject::Find("meteorBelow"), nullptr);
}

TEST_F(SpawnedObjectsTest, RewardTextCheersWithOneOfItsTextsAndGoesAtItsEnd) {
  std::set<std::string> seen;
  // A fresh object each round gives a fresh choice. With three texts, the odds that 60 rounds
  // leave one out are negligible.
  for (int i = 0; i < 60; ++i) {
    GameObject* go = GameObject::Create("reward");
    Text* text = go->AddComponent<Text>();
    RewardText* r = go->AddComponent<RewardText>();
    r->text = text;
    r->rewardTexts = {"Yummy!", "Nice!", "Wow!"};
    Frame();
    seen.insert(text->text());
    // Called by hand here; the object is looked for only after a further frame.
    r->DestroyThis();
    Frame();
    EXPECT_EQ(GameObject::Find("reward"), nullptr);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Yummy!", "Nice!", "Wow!"}));

  GameObject* empty = GameObject::Create("empty");
  empty->AddComponent<RewardText>()->text = empty->AddComponent<Text>();
  Frame();
  // Stops the test if nothing was logged, as reading errors[0] from an empty list would be
  // undefined.
  ASSERT_EQ(errors.size(), 1u) << "a template without texts is logged";
  EXPECT_NE(errors[0].find("rewardTexts"), std::string::npos);
}

TEST_F(SpawnedObjectsTest, AnEffectThatRemovesItselfGoesAfterItsDuration) {
  GameObject* go = GameObject::Create("Explosion");
  EffectDuration* d = go->AddComponent<EffectDuration>();
  d->duration = 0.5f;
  d->removeSelf = true;
  // 29 frames are 0.483 s and two more make 0.517 s. The 30th falls right on the duration, where
  // rounding could decide either way, so nothing is checked there.
  Frame(29);
  EXPECT_NE(GameObject::Find("Explosion"), nullptr);
  Frame(2);
  EXPECT_EQ(GameObject::Find("Explosion"), nullptr);
}
