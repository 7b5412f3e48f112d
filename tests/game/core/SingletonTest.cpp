/*
 * Compares two kinds of singleton as scenes come and go. A Holder belongs to its scene, and
 * Instance makes a hidden one when none is there; a Keeper outlives its scene, and later copies
 * are destroyed. The fixture registers scene A with both kinds and an empty scene, and drives the
 * engine with a virtual clock.
 */
#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "game/core/PersistentSingletonComponent.h"
#include "game/core/SingletonComponent.h"

using namespace engine;

namespace {
class Holder : public SingletonComponent<Holder> {
 public:
  int value = 0;
};

class Keeper : public PersistentSingletonComponent<Keeper> {
 public:
  int value = 0;
};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    id = Log::AddListener([this](LogLevel l, const std::string& s) {
      if (l == LogLevel::Error) errors.push_back(s);
    });
    engine = std::make_unique<Engine>(clock);
    // The body runs at each load, so holdersInA must be set before loading.
    engine->scenes().Register("A", [this] {
      for (int i = 0; i < holdersInA; ++i) GameObject::Create("h")->AddComponent<Holder>()->value = i + 1;
      // Counting up gives each Keeper its own number, so value 1 marks the very first.
      GameObject::Create("k")->AddComponent<Keeper>()->value = keeperValue++;
    });
    engine->scenes().Register("Empty", [] {});
  }
  void TearDown() override {
    // The engine goes first, so errors logged while it shuts down still reach the listener.
    engine.reset();
    Log::RemoveListener(id);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(1.0 / 60);
      engine->Frame();
    }
  }
  VirtualClock clock;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> errors;
  int holdersInA = 1;
  int keeperValue = 1;
  int id = 0;
};
}  // namespace

TEST_F(SingletonTest, SceneInstanceIsFoundOrMadeHiddenAndNeverAbsent) {
  engine->scenes().LoadScene("A");
  EXPECT_EQ(Holder::Instance().value, 1);
  engine->scenes().LoadScene("Empty");
  Holder& made = Holder::Instance();
  EXPECT_EQ(made.value, 0) << "a made one has only its construction values";
  EXPECT_TRUE(made.gameObject().hidden());
  EXPECT_EQ(&Holder::Instance(), &made);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SingletonTest, SeveralInstancesLogAndTheFirstServes) {
  holdersInA = 3;
  engine->scenes().LoadScene("A");
  EXPECT_EQ(Holder::Instance().value, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "There is more than one Holder in the scene.");
}

TEST_F(SingletonTest, PersistentCopyIsDestroyedAndTheFirstStays) {
  engine->scenes().LoadScene("A");
  Keeper* first = Keeper::Instance();
  ASSERT_NE(first, nullptr);
  auto op = engine->scenes().LoadSceneAsync("A");
  // An asynchronous load advances only with frames, so isDone is checked after running some.
  Frame(3);
  ASSERT_TRUE(op->isDone);
  EXPECT_EQ(Keeper::Instance(), first);
  EXPECT_EQ(first->value, 1);
  EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u) << "the copy's whole object is gone";
  EXPECT_TRUE(errors.empty());
}
