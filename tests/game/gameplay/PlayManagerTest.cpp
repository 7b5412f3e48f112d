/*
 * Exercises the play manager's rules one by one: the rise of the level with its effect on meteor
 * pauses and star speeds, spawning, clearing at game over, the reward for a catch and the count of
 * passed meteors. The fixture builds a small scene with two star layers, the UI and the manager,
 * then runs one frame to start it. After that most tests set the manager's fields by hand and call
 * a single step through the probe, so they depend on neither the clock nor chance collisions.
 * Spawnables come from templates made on the spot.
 */
#include "game/gameplay/PlayManager.h"

#include <set>

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Random.h"
#include "engine/ui/Text.h"
#include "game/gameplay/CustomGravity.h"
#include "game/gameplay/FollowUV.h"
#include "game/gameplay/MeteorPassedTrigger.h"
#include "game/gameplay/Meteor23.h"
#include "game/gameplay/UIManagerPlay.h"
#include "game/gameplay/Weener.h"
#include "tests/game/gameplay/GameplayFixture.h"

using namespace engine;

// The inner steps of the play manager, for the tests.
struct PlayManagerProbe {
  // Each forwarder runs one step directly, with the state the test has just set and no frame in
  // between.
  static void OnOneSecPassed(PlayManager& pm) { pm.OnOneSecPassed(); }
  static float Booster(PlayManager& pm) { return pm.getGamemodeScoreBooster(); }
  static GameObject* Spawn(PlayManager& pm, SpawnableId id, float g, float z) { return pm.InstantiateSpawnable(id, g, z); }
  static void DestroySpawnables(PlayManager& pm, const std::vector<SpawnableId>& ids) { pm.DestroySpawnables(ids); }
  static void ChaseWeener(PlayManager& pm, Collider& c) { pm.ChaseWeener(c); }
};

namespace {
// Makes a template whose root carries a spawnable of type S. The arguments are captured by value
// because the recipe may run after this call has returned. The tag also settles the collider: a
// weener gets a trigger, anything else a solid sphere.
template <class S>
Template Described(const std::string& name, SpawnableId id, float gravity, const std::string& tag) {
  return Template(name, [id, gravity, tag](GameObject& root) {
    root.SetTag(tag);
    S* s = root.AddComponent<S>();
    s->id = id;
    s->gravity = gravity;
    root.AddComponent<CustomGravity>();
    // Engine gravity is switched off so that CustomGravity alone pulls the body; otherwise both
    // would add up.
    root.AddComponent<Rigidbody>()->SetUseGravity(false);
    root.AddComponent<SphereCollider>()->SetTrigger(tag == "weener_tag");
  });
}
}  // namespace

class PlayManagerTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    // The references between the objects are filled in before the build ends and the first frame
    // runs, so the manager finds them when it starts.
    World::Current().BeginBuild();
    back = GameObject::Create("StarsBack")->AddComponent<FollowUV>();
    front = GameObject::Create("StarsFront")->AddComponent<FollowUV>();
    GameObject* uiObject = GameObject::Create("UIManagerPlay");
    ui = uiObject->AddComponent<UIManagerPlay>();
    ui->tmpLevelText = GameObject::Create("tmpLevelText")->AddComponent<Text>();
    ui->tmpWeeners = GameObject::Create("tmpWeeners")->AddComponent<Text>();
    pm = GameObject::Create("PlayManager")->AddComponent<PlayManager>();
    pm->starsBack = &back->gameObject();
    pm->starsFront = &front->gameObject();
    World::Current().EndBuild();
    Frame();  // scene start: the countdown begins
    // Gives the manager the very numbers the tests compare with, so spawn and reward limits can be
    // checked closely.
    pm->screenBounds = bounds;
  }

  PlayManager* pm = nullptr;
  UIManagerPlay* ui = nullptr;
  FollowUV* back = nullptr;
  FollowUV* front = nullptr;
};

TEST_F(PlayManagerTest, SceneStartShowsTheBalanceAndBeginsTheCountdown) {
  // The base fixture left the state at Play, so this value can only come from the manager's start.
  EXPECT_EQ(GameManager::gameState, GameState::PrepareGame);
  EXPECT_EQ(ui->tmpWeeners->text(), "Weeners 0");
  EXPECT_NEAR(pm->screenBounds.x, bounds.x, 1e-6f);
}

TEST_F(PlayManagerTest, LevelRisesAtTheDifficultysPace) {
  struct Case {
    GameMode mode;
    int secondsPerLevel;
    float booster;
  } cases[] = {{GameMode::Easy, 10, 1.0f}, {GameMode::Medium, 5, 2.0f}, {GameMode::Hard, 2, 5.0f}};
  for (const Case& c : cases) {
    GameManager::gameMode = c.mode;
    // The same manager serves all three modes, so level and seconds go back to their start for
    // each.
    pm->level = 1;
    pm->gameRunningInSeconds = 0;
    EXPECT_EQ(PlayManagerProbe::Booster(*pm), c.booster);
    for (int s = 1; s <= 2 * c.secondsPerLevel; ++s) {
      pm->gameRunningInSeconds = s;
      PlayManagerProbe::OnOneSecPassed(*pm);
      // Integer division makes the level rise on the full interval only. On Medium, 4 s gives 1 +
      // 4 / 5 = 1, 5 s gives 2 and 10 s gives 3.
      int expected = 1 + s / c.secondsPerLevel;
      ASSERT_EQ(pm->level, expected) << GameModeName(c.mode) << " after " << s << " s";
    }
    EXPECT_EQ(ui->tmpLevelText->text(), "Level 3");
  }
}

TEST_F(PlayManagerTest, MeteorPauseAndStarSpeedsStopAtTheirLimits) {
  GameManager::gameMode = GameMode::Hard;
  std::vector<float> spawnTimes;
  // On Hard each two seconds bring a level, so these 40 calls go from level 1 to 41, far beyond
  // both limits.
  for (int s = 2; s <= 2 * 40; s += 2) {
    pm->gameRunningInSeconds = s;
    PlayManagerProbe::OnOneSecPassed(*pm);
    spawnTimes.push_back(pm->meteorSpawnTime);
    // Speed follows the level up to 21, where it reaches 0.21. Later levels are left out because
    // the formula no longer holds there.
    if (pm->level <= 21) {
      EXPECT_FLOAT_EQ(back->speedBackStars, 0.01f * static_cast<float>(pm->level)) << pm->level;
      EXPECT_FLOAT_EQ(front->speedFrontStars, 0.01f * static_cast<float>(pm->level));
    }
  }
  EXPECT_EQ(pm->level, 41);
  EXPECT_FLOAT_EQ(back->speedBackStars, 0.21f) << "no rise once the rear layer is at 0.21";
  EXPECT_LT(spawnTimes[14], 0.5f) << "after 15 rises";
  EXPECT_GT(spawnTimes[14], 0.49f);
  // The pause falls by 0.1 a level. Entry 13 is still a little under 0.6, so one more step is
  // taken and lands just below 0.5; from there it stays put.
  EXPECT_FLOAT_EQ(spawnTimes[13] - 0.1f, spawnTimes[14]);
  EXPECT_EQ(spawnTimes.back(), spawnTimes[14]) << "never lower";
}

TEST_F(PlayManagerTest, WeenerPauseIsAWholeNumberBelowTheRange) {
  std::set<int> seen;
  // The upper end is exclusive. With 2000 draws over five values, missing one of them is
  // practically impossible.
  for (int i = 0; i < 2000; ++i) seen.insert(pm->WeenerSpawnTimeRange());
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
  // A range of 1 leaves no whole number from 1 up to below 1, yet the answer must still be 1.
  pm->SetWeenerSpawnTimeRange(1);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(pm->WeenerSpawnTimeRange(), 1);
}

TEST_F(PlayManagerTest, SpawnsAboveTheViewFromTheFirstMatchingDescription) {
  Template meteorA = Described<Meteor23>("MeteorA", SpawnableId::Meteor, 1.5f, "meteor_tag");
  Template meteorB = Described<Meteor23>("MeteorB", SpawnableId::Meteor, 9.0f, "meteor_tag");
  Template weener = Described<Weener>("Weener", SpawnableId::Weener, 0.5f, "weener_tag");
  // The order of the list matters: both meteors share an id, and MeteorA has to win by coming
  // first. Each description also points back to the template it belongs to, which is what gets
  // instantiated.
  for (const Template* t : {&meteorA, &meteorB, &weener}) {
    t->GetComponent<Spawnable>()->spawnebalTemplate = t;
    pm->ObjectsToSpawn.push_back(t->GetComponent<Spawnable>());
  }
  float minX = 1e9f, maxX = -1e9f;
  for (int i = 0; i < 300; ++i) {
    GameObject* m = PlayManagerProbe::Spawn(*pm, SpawnableId::Meteor, 3.0f, 0.0f);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name(), "MeteorA(Clone)") << "the first description with the id";
    // The factor passed in multiplies the description's gravity: 3.0 * 1.5 = 4.5. MeteorB would
    // have given 27.
    EXPECT_FLOAT_EQ(m->GetComponent<CustomGravity>()->gravityScale, 4.5f);
    Vector3 p = m->transform().position();
    // The view at this distance ends at bounds.y, so twice that is well out of sight.
    EXPECT_FLOAT_EQ(p.y, 2.0f * bounds.y);
    EXPECT_FLOAT_EQ(p.z, 25.0f);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    Destroy(m);
  }
  // Spawns keep 0.1 away from either side edge.
  EXPECT_GE(minX, 0.1f - bounds.x);
  EXPECT_LE(maxX, bounds.x - 0.1f);
  EXPECT_LT(minX, -bounds.x * 0.9f) << "the whole width is used";
  EXPECT_GT(maxX, bounds.x * 0.9f);
  GameObject* w = PlayManagerProbe::Spawn(*pm, SpawnableId::Weener, 2.0f, 0.4f);
  ASSERT_NE(w, nullptr);
  // The last argument moves the object towards the camera: 25 - 0.4 = 24.6.
  EXPECT_FLOAT_EQ(w->transform().position().z, 24.6f);
  EXPECT_FLOAT_EQ(w->GetComponent<CustomGravity>()->gravityScale, 1.0f);

  // Drops the weener, the last entry, and leaves the two meteors, so the search finds no match.
  pm->ObjectsToSpawn.resize(2);
  EXPECT_EQ(PlayManagerProbe::Spawn(*pm, SpawnableId::Weener, 1.0f, 0.4f), nullptr) << "no description";
}

TEST_F(PlayManagerTest, GameOverClearsEveryMeteorAndWeenerOnly) {
  Template meteor = Described<Meteor23>("Meteor", SpawnableId::Meteor, 1.0f, "meteor_tag");
  Template weener = Described<Weener>("Weener", SpawnableId::Weener, 1.0f, "weener_tag");
  for (int i = 0; i < 5; ++i) {
    meteor.Instantiate(Vector3(static_cast<float>(i), 40.0f, 25.0f), IdentityRotation());
    weener.Instantiate(Vector3(static_cast<float>(i), 40.0f, 24.6f), IdentityRotation());
  }
  GameObject* other = GameObject::Create("Rock");
  PlayManagerProbe::DestroySpawnables(*pm, {SpawnableId::Meteor, SpawnableId::Weener});
  Frame();
  EXPECT_TRUE(FindObjectsOfType<Spawnable>().empty());
  EXPECT_EQ(GameObject::Find("Rock"), other);
  // The prototypes carry a Spawnable as well, so the search above has to pass over them and the
  // clearing must not touch them.
  EXPECT_FALSE(meteor.prototype().GetComponents<Spawnable>().empty()) << "the descriptions stay";
}

TEST_F(PlayManagerTest, RewardTextStaysInsideTheView) {
  Template reward("Reward", [](GameObject&) {});
  pm->rewardText = &reward;
  Template weener = Described<Weener>("Weener", SpawnableId::Weener, 1.0f, "weener_tag");
  // The text keeps 2.2 units from each side edge. A catch on the edge is moved inwards by that
  // much, while one at 1 or -1 keeps its x.
  struct Case {
    float x;
    float expected;
  } cases[] = {{-bounds.x, 2.2f - bounds.x}, {bounds.x, bounds.x - 2.2f}, {1.0f, 1.0f}, {-1.0f, -1.0f}};
  for (const Case& c : cases) {
    GameObject* w = weener.Instantiate(Vector3(c.x, 3.0f, 24.6f), IdentityRotation());
    PlayManagerProbe::ChaseWeener(*pm, *w->GetComponent<Collider>());
    EXPECT_FALSE(w->activeSelf()) << "it can trigger no more";
    // The reward template adds no component of its own, so its copy is looked up through the
    // transforms, by name.
    auto texts = FindObjectsOfType<Transform>();
    GameObject* text = nullptr;
    for (Transform* t : texts) {
      if (t->gameObject().name() == "Reward(Clone)") text = &t->gameObject();
    }
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->transform().position().x, c.expected) << c.x;
    // One unit above the catch at 3, and four nearer to the camera than its 24.6.
    EXPECT_FLOAT_EQ(text->transform().position().y, 4.0f);
    EXPECT_FLOAT_EQ(text->transform().position().z, 20.6f);
    EXPECT_EQ(ui->tmpWeeners->text(), "Weener 1") << "no game manager here: each catch is the first";
    // Removed before the next case, whose search by name could otherwise pick up this old text.
    Destroy(text);
    Frame();
    EXPECT_EQ(GameObject::Find("Weener(Clone)"), nullptr);
  }
}

TEST_F(PlayManagerTest, PassingVolumeCountsMeteorsOncePerEntry) {
  GameObject* volume = GameObject::Create("MeteorPassedTrigger");
  volume->transform().SetPosition(Vector3(0.0f, -10.0f, 25.0f));
  auto* box = volume->AddComponent<BoxCollider>();
  box->size = Vector3(40.0f, 1.0f, 10.0f);
  box->SetTrigger(true);
  volume->AddComponent<MeteorPassedTrigger>();
  Template meteor = Described<Meteor23>("Meteor", SpawnableId::Meteor, 1.0f, "meteor_tag");
  Template rock("Rock", [](GameObject& root) {
    root.AddComponent<Rigidbody>();
    root.AddComponent<SphereCollider>();
  });
  // Two meteors and a stone fall through the volume.
  meteor.Instantiate(Vector3(-2.0f, -5.0f, 25.0f), IdentityRotation());
  meteor.Instantiate(Vector3(2.0f, -5.0f, 25.0f), IdentityRotation());
  rock.Instantiate(Vector3(5.0f, -5.0f, 25.0f), IdentityRotation());
  // These meteors skipped the manager's spawn step, which is what sets gravityScale, so it is set
  // here. The stone has no CustomGravity and falls by the engine's own. Entries in the list can be
  // null, hence the check.
  for (GameObject* go : World::Current().objects()) {
    if (go && go->GetComponent<CustomGravity>()) go->GetComponent<CustomGravity>()->gravityScale = 1.0f;
  }
  // In two seconds a body falls about 19.6 units, so all three pass right through the volume,
  // which starts some 4.5 below them. Counting each physics step spent inside would give more than
  // 2.
  Frame(120);
  EXPECT_EQ(pm->meteorPassed, 2);
}
