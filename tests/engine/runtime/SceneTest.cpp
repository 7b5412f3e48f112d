/*
 * Checks how one scene replaces another and what happens when a scene name is unknown. SetUp
 * registers two scenes as functions that build their objects; the tests load them by name, step
 * frames and compare the hooks that Probe wrote to the shared list calls.
 */
#include <string>
#include <vector>

#include "engine/runtime/SceneManager.h"
#include "engine/runtime/World.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {
std::vector<std::string> calls;
class Probe : public Behaviour {
 public:
  std::string n;
  void Awake() override { calls.push_back(n + ".Awake"); }
  void Start() override { calls.push_back(n + ".Start"); }
  void Update() override { calls.push_back(n + ".Update"); }
  void OnDestroy() override { calls.push_back(n + ".OnDestroy"); }
};

class SceneTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    calls.clear();
    auto& scenes = eng().scenes();
    scenes.Register("One", [] {
      auto* keep = GameObject::Create("keeper");
      keep->AddComponent<Probe>()->n = "keep";
      DontDestroyOnLoad(keep);
      GameObject::Create("local")->AddComponent<Probe>()->n = "one";
    });
    // The name is set after AddComponent, yet "two.Awake" is expected, so a scene's objects must
    // wake only once its function is through.
    scenes.Register("Two", [] { GameObject::Create("two")->AddComponent<Probe>()->n = "two"; });
  }
};
}  // namespace

TEST_F(SceneTest, AsyncLoadKeepsKeptObjectsAndStartsTheNewSceneBeforeItsUpdate) {
  ASSERT_TRUE(eng().scenes().LoadScene("One"));
  Frame();
  calls.clear();
  auto op = eng().scenes().LoadSceneAsync("Two");
  EXPECT_FALSE(op->isDone);
  Frame();
  EXPECT_FALSE(op->isDone) << "a load runs over at least two frames";
  EXPECT_GT(op->progress, 0.0f);
  EXPECT_NE(GameObject::Find("local"), nullptr);
  // Drops the first loading frame, so the list below holds the second alone.
  calls.clear();
  Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->progress, 1.0f);
  EXPECT_EQ(eng().scenes().activeSceneName(), "Two");
  EXPECT_EQ(GameObject::Find("local"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  // The old scene still gets its Update in the frame of the switch; after that its objects go and
  // the new ones wake. The keeper has no OnDestroy.
  EXPECT_EQ(calls, (std::vector<std::string>{"keep.Update", "one.Update", "one.OnDestroy", "two.Awake"}));
  calls.clear();
  Frame();
  // The new object starts before any Update of the frame, even that of the older keeper.
  EXPECT_EQ(calls, (std::vector<std::string>{"two.Start", "keep.Update", "two.Update"}));
}

TEST_F(SceneTest, UnknownSceneLogsAndChangesNothing) {
  eng().scenes().LoadScene("One");
  auto op = eng().scenes().LoadSceneAsync("Nowhere");
  // A failed load is done at once, so code that waits for isDone does not hang and must look at
  // failed as well.
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  Frame(3);
  EXPECT_EQ(eng().scenes().activeSceneName(), "One");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
}
