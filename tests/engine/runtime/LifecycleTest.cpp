/*
 * Checks the order in which the engine calls a component's hooks, from Awake to OnDestroy, and how
 * objects are found, copied, deactivated and destroyed. Probe writes each hook it receives to the
 * shared list calls; a test drives the engine with Frame() and compares the whole list, so a
 * missing, extra or misplaced call fails. The list outlives a single test, which is why SetUp
 * empties it, and tests clear it again to drop the calls of their own preparation. The look-ups by
 * type at the end need no frames.
 */
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Template.h"
#include "engine/runtime/World.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {
std::vector<std::string> calls;

class Probe : public Behaviour {
 public:
  // Read when a hook runs, not when the probe is made, so a later change shows in the entries that
  // follow.
  std::string tagName;
  explicit Probe(std::string n = "p") : tagName(std::move(n)) {}
  void Awake() override { calls.push_back(tagName + ".Awake"); }
  void OnEnable() override { calls.push_back(tagName + ".OnEnable"); }
  void Start() override { calls.push_back(tagName + ".Start"); }
  void Update() override { calls.push_back(tagName + ".Update"); }
  void LateUpdate() override { calls.push_back(tagName + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(tagName + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(tagName + ".OnDestroy"); }
};

class LifecycleTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    calls.clear();
  }
};
}  // namespace

TEST_F(LifecycleTest, AwakeEnableThenStartNextFrameBeforeFirstUpdate) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Probe>("a");
  // Both calls come from within AddComponent, before it returns; Start is left to the next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, BuildDefersAwakeUntilEveryFieldIsSet) {
  World& w = World::Current();
  w.BeginBuild();
  auto* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>("a");
  auto* hidden = GameObject::Create("off");
  hidden->AddComponent<Probe>("off");
  // Switched off before EndBuild, so this object gets neither Awake nor OnEnable there; its first
  // activation brings both, at once.
  hidden->SetActive(false);
  EXPECT_TRUE(calls.empty());
  // "set.Awake" in the list below proves that Awake ran after this line.
  p->tagName = "set";
  w.EndBuild();
  EXPECT_EQ(calls, (std::vector<std::string>{"set.Awake", "set.OnEnable"}));
  calls.clear();
  hidden->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"off.Awake", "off.OnEnable"}));
}

TEST_F(LifecycleTest, DisableAndDestroyOrder) {
  auto* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>("a");
  Frame();
  calls.clear();
  p->SetEnabled(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable"}));
  Frame();
  EXPECT_EQ(calls.size(), 1u) << "a disabled component gets no Update";
  // Enabled again so that OnDisable can show up as part of the destruction; any call this brings
  // is cleared away.
  p->SetEnabled(true);
  calls.clear();
  Destroy(go);
  EXPECT_TRUE(calls.empty()) << "destruction waits for the pass";
  // The object still exists here. It gets one more Update and LateUpdate in the coming frame, and
  // only then OnDisable, OnDestroy and removal.
  Ref<GameObject> ref(go);
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, StartWaitsWhileDisabled) {
  auto* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>("a");
  p->SetEnabled(false);
  Frame(2);
  // Two frames pass without Start. It is put off, not lost: the first frame after enabling brings
  // it, ahead of Update.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  p->SetEnabled(true);
  calls.clear();
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DelayedDestructionCountsGameSeconds) {
  auto* go = GameObject::Create("a");
  Ref<GameObject> ref(go);
  Destroy(go, 0.5f);
  // At 1/60 s a frame, 29 frames are about 0.48 s and the object lives; two more make about 0.52
  // s, past the 0.5 s asked for.
  Frame(29);
  EXPECT_TRUE(ref);
  Frame(2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RefsTellWhenTheTargetIsGone) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child");
  child->transform().SetParent(&parent->transform());
  auto* probe = child->AddComponent<Probe>("c");
  Ref<Probe> probeRef(probe);
  Ref<GameObject> childRef(child);
  EXPECT_EQ(probeRef.get(), probe);
  // Only the parent is named, yet the child and the child's component must go in the same pass,
  // and both handles must turn false.
  Destroy(parent);
  Frame();
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_FALSE(probeRef);
  // A new object in the freed slot must not revive the old handle.
  GameObject::Create("new")->AddComponent<Probe>("n");
  EXPECT_FALSE(probeRef);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildren) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child");
  child->transform().SetParent(&parent->transform());
  child->AddComponent<Probe>("c");
  calls.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own switch stays on; only its state in the hierarchy changes. So activating the
  // parent is enough to bring the child back, and Find passes over it in the meantime.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  parent->SetActive(true);
  EXPECT_EQ(GameObject::Find("child"), child);
}

TEST_F(LifecycleTest, TemplatesCopyWithCloneNamesAndOwnParts) {
  Template t("Meteor", [](GameObject& root) {
    root.SetTag("meteor_tag");
    root.transform().SetPosition({1, 2, 3});
    auto* child = GameObject::Create("Rock");
    child->transform().SetParent(&root.transform());
    child->AddComponent<Probe>("rock");
  });
  EXPECT_EQ(t.prototype().name(), "Meteor");
  EXPECT_TRUE(calls.empty()) << "a blueprint never wakes";
  EXPECT_TRUE(FindObjectsOfType<Probe>().empty());
  GameObject* a = Instantiate(t);
  // A position given here replaces the blueprint's (1, 2, 3), while the call above without one
  // keeps it.
  GameObject* b = Instantiate(t, {5, 0, 0}, IdentityRotation());
  EXPECT_EQ(a->name(), "Meteor(Clone)");
  EXPECT_EQ(a->transform().position(), Vector3(1, 2, 3));
  EXPECT_EQ(b->transform().position(), Vector3(5, 0, 0));
  // The prototype carries the tag too, but a search must give the first clone, never the
  // blueprint.
  EXPECT_EQ(GameObject::FindWithTag("meteor_tag"), a);
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u);
  EXPECT_NE(a->GetComponentInChildren<Probe>(), b->GetComponentInChildren<Probe>());
}

TEST_F(LifecycleTest, AnErrorInOneStepIsLoggedAndTheFrameGoesOn) {
  class Faulty : public Behaviour {
   public:
    void Update() override { throw std::runtime_error("Error, No Playable with the ID: SFXMiau"); }
  };
  // Created before the good object, so an error that cut the frame short would cost the probe its
  // Update.
  GameObject::Create("bad")->AddComponent<Faulty>();
  GameObject::Create("good")->AddComponent<Probe>("g");
  calls.clear();
  Frame(2);
  // One line for each of the two frames: the failing component is not switched off after its first
  // error.
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Error, No Playable with the ID: SFXMiau");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "g.Update"), 2);
}

namespace {
class Tagged {
 public:
  virtual ~Tagged() = default;
};
class Base : public Behaviour {};
// Tagged is the second base, so a Tagged pointer to this object can hold another address than a
// Derived pointer to it.
class Derived : public Base, public Tagged {};
class Other : public Behaviour {};
}  // namespace

// Look-ups by type answer as a cast would, the first time and every time after: bases find
// derived parts, a part's other base (an interface) finds it, unrelated types find nothing.
TEST_F(LifecycleTest, LookUpsByTypeFindBasesDerivedPartsAndInterfacesEveryTime) {
  auto* a = GameObject::Create("a");
  Base* base = a->AddComponent<Base>();
  auto* b = GameObject::Create("b");
  Other* other = b->AddComponent<Other>();
  Derived* derived = b->AddComponent<Derived>();
  // The rounds repeat the same questions so that an answer remembered from the first, found or not
  // found, is held to the same result.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(a->GetComponent<Base>(), base);
    EXPECT_EQ(a->GetComponent<Derived>(), nullptr);
    EXPECT_EQ(a->GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(b->GetComponent<Base>(), derived);
    EXPECT_EQ(b->GetComponent<Derived>(), derived);
    // The cast moves the pointer to the Tagged part; a look-up that handed back the component's
    // plain address could fail here.
    EXPECT_EQ(b->GetComponent<Tagged>(), static_cast<Tagged*>(derived));
    // Both parts of b are Behaviours; the one added first is the answer.
    EXPECT_EQ(b->GetComponent<Behaviour>(), other);
    EXPECT_EQ(a->GetComponent<Other>(), nullptr);
    EXPECT_EQ(World::Current().FindObjectsOfType<Base>(), (std::vector<Base*>{base, derived}));
  }
}
