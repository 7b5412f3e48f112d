/*
 * Owns the game objects and drives their components through Awake, OnEnable, Start, the update
 * calls, OnDisable and OnDestroy. Objects made between BeginBuild and EndBuild wake together when
 * the outermost build ends; otherwise a component wakes as it is attached. Enabling queues a
 * Start, and RunStarts must make that call before the update passes will run the behaviour.
 * Destroy only queues, and DestructionPass does the work. Removed entries leave null slots in the
 * lists, so stored indexes stay valid until Compact closes the gaps.
 */
#include "engine/runtime/World.h"

#include <algorithm>
#include <cassert>

#include "engine/base/Log.h"
#include "engine/runtime/Guarded.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {
World* current = nullptr;
// CreateObject gives new objects the active scene's id, and DestroyScene picks by id, so objects
// moved to this one outlast the scene they were made in.
constexpr int kDontDestroyScene = 0;
constexpr int kPrototypeScene = -1;
}  // namespace

World& World::Current() {
  assert(current && "no engine is running");
  return *current;
}

bool World::Exists() { return current != nullptr; }

World::World() {
  current = this;
  objects_.reserve(1024);
  owned_.reserve(1024);
  behaviours_.reserve(2048);
}

World::~World() {
  // Tear down without lifecycle calls: the launch is over.
  for (auto& go : owned_) {
    if (go) go->destroying_ = true;
  }
  owned_.clear();
  prototypes_.clear();
  if (current == this) current = nullptr;
}

GameObject* World::CreateObject(const std::string& name) {
  if (prototypeDepth_ > 0) return CreatePrototype(name);
  auto owned = std::unique_ptr<GameObject>(new GameObject(name, activeSceneId_));
  GameObject* go = owned.get();
  // owned_ and objects_ run in parallel, and this index is good for both. DestroyNow uses it to
  // clear the slots and Compact renumbers it.
  go->worldIndex_ = static_cast<int>(owned_.size());
  owned_.push_back(std::move(owned));
  objects_.push_back(go);
  if (buildDepth_ > 0) {
    go->pendingWake_ = true;
    pendingWake_.push_back(go);
  }
  return go;
}

GameObject* World::CreatePrototype(const std::string& name) {
  // Blueprints go in a list of their own and stay inactive, so Find, scene destruction and the
  // lifecycle calls do not reach them.
  auto owned = std::unique_ptr<GameObject>(new GameObject(name, kPrototypeScene));
  GameObject* go = owned.get();
  go->activeInHierarchy_ = false;
  prototypes_.push_back(std::move(owned));
  return go;
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
  assert(buildDepth_ > 0);
  // Builds nest: a recipe that instantiates another template adds to the same waiting list, and
  // only the outermost end wakes it.
  if (--buildDepth_ > 0) return;
  std::vector<GameObject*> wake;
  wake.swap(pendingWake_);
  std::vector<Ref<GameObject>> refs(wake.begin(), wake.end());
  // The flag is cleared on the whole batch before any Awake runs. An Awake that activates another
  // object of the batch can then wake it at once; with the flag still set that would be skipped.
  for (auto& ref : refs) {
    GameObject* go = ref.get();
    if (!go) continue;
    go->pendingWake_ = false;
  }
  for (auto& ref : refs) {
    GameObject* go = ref.get();
    if (!go || go->destroying_ || !go->activeInHierarchy_) continue;
    Wake(*go);
  }
}

void World::Wake(GameObject& go) {
  // Components added during these calls wake on their own (the object is live by then).
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (go.destroying_ || !go.activeInHierarchy_ || go.pendingWake_) return;
    if (c->destroying_) continue;
    if (!c->awoken_) {
      // Set before the call, so a Wake that comes round again from inside Awake does not call it
      // twice.
      c->awoken_ = true;
      Guarded([c] { c->Awake(); });
    }
    if (c->enabled_ && !c->enableCalled_ && go.activeInHierarchy_) EnableComponent(*c);
  }
}

void World::EnableComponent(Component& c) {
  // enableCalled_ keeps the two calls in pairs: OnDisable is made only after an OnEnable, and once
  // for each.
  c.enableCalled_ = true;
  Guarded([&c] { c.OnEnable(); });
  QueueStart(c);
}

void World::DisableComponent(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  Guarded([&c] { c.OnDisable(); });
}

void World::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStart_.push_back(&c);
}

void World::ForgetStart(Component& c) {
  if (!c.startQueued_) return;
  c.startQueued_ = false;
  for (auto& p : pendingStart_) {
    // Nulled rather than erased, which leaves the other entries in place; RunStarts skips nulls
    // and Compact removes them.
    if (p == &c) p = nullptr;
  }
}

void World::OnAttached(GameObject& go, Component& c) {
  if (c.IsBehaviour()) {
    // The place in this list is the update order, so behaviours run in the order they were
    // attached. Compact closes gaps without changing it.
    c.updateIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(static_cast<Behaviour*>(&c));
  }
  // During a build, or on an inactive object, nothing is called yet; Wake does it later. Otherwise
  // Awake and OnEnable run inside this call.
  if (go.isPrototype() || go.pendingWake_ || !go.activeInHierarchy_) return;
  c.awoken_ = true;
  Guarded([&c] { c.Awake(); });
  if (c.enabled_ && !c.enableCalled_ && go.activeInHierarchy_ && !c.destroying_) EnableComponent(c);
}

void World::SetActive(GameObject& go, bool active) {
  if (go.activeSelf_ == active) return;
  go.activeSelf_ = active;
  if (go.isPrototype()) return;
  Transform* parent = go.transform_->parent();
  RefreshActive(go, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void World::RefreshActive(GameObject& go, bool parentActive) {
  bool now = go.activeSelf_ && parentActive && !go.isPrototype();
  // A child's state depends only on its own flag and its parent's state, so if this one did not
  // change, nothing below it did either.
  if (now == go.activeInHierarchy_) {
    return;
  }
  go.activeInHierarchy_ = now;
  if (!go.pendingWake_ && !go.destroying_) {
    if (now) {
      Wake(go);
    } else {
      for (auto& c : go.components_) {
        if (c->destroying_) continue;
        DisableComponent(*c);
        if (c->IsBehaviour()) Scheduler::Current().StopOwnedBy(c.get());
      }
    }
  }
  // The state is read again here instead of using the earlier result, since a callback may have
  // switched the object back meanwhile. Parents are handled before their children both ways.
  for (Transform* child : go.transform_->children()) RefreshActive(child->gameObject(), go.activeInHierarchy_);
}

void World::SetEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  GameObject& go = c.gameObject();
  if (!c.awoken_ || go.pendingWake_ || !go.activeInHierarchy_ || c.destroying_) return;
  if (enabled) {
    EnableComponent(c);
  } else {
    // Unlike deactivating the object, this does not stop the component's routines.
    DisableComponent(c);
  }
}

void World::OnParentChanged(GameObject& go) {
  Transform* parent = go.transform_->parent();
  // An object taken out to the top level keeps the scene id it had; one put under a parent takes
  // that parent's scene, with its whole subtree.
  if (parent) {
    int scene = parent->gameObject().sceneId_;
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* g : subtree) g->sceneId_ = scene;
  }
  RefreshActive(go, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void World::DontDestroyOnLoad(GameObject& go) {
  // Climbs to the root first, because destroying a scene takes whole trees from their roots; a
  // child marked alone would go with its parent.
  GameObject* root = &go;
  while (root->transform_->parent()) root = &root->transform_->parent()->gameObject();
  if (root->isPrototype()) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(*root, subtree);
  for (GameObject* g : subtree) g->sceneId_ = kDontDestroyScene;
}

void World::Destroy(GameObject& go, double delay) {
  if (go.isPrototype()) {
    Log::Error("Destroying a template's blueprint is not allowed: " + go.name());
    return;
  }
  // A due time of -1 means the next pass. A delay of 2 asked for at game time 10 gives 12, and
  // time scale 0 holds it back.
  destroyQueue_.push_back({Ref<Object>(&go), delay > 0.0 ? Time::timeAsDouble() + delay : -1.0});
}

void World::Destroy(Component& c, double delay) {
  if (dynamic_cast<Transform*>(&c)) {
    Log::Error("A Transform cannot be destroyed; destroy its game object instead");
    return;
  }
  destroyQueue_.push_back({Ref<Object>(&c), delay > 0.0 ? Time::timeAsDouble() + delay : -1.0});
}

void World::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* child : go.transform_->children()) CollectSubtree(child->gameObject(), out);
}

void World::DestroyNow(GameObject& root) {
  if (root.destroying_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  // The whole tree is marked before any callback, so a nested DestroyNow on part of it returns at
  // once and Wake leaves it alone. OnDisable then runs on all the objects before the first
  // OnDestroy.
  for (GameObject* go : subtree) go->destroying_ = true;
  Scheduler& scheduler = Scheduler::Current();
  for (GameObject* go : subtree) {
    for (auto& c : go->components_) {
      if (!go->pendingWake_) DisableComponent(*c);
      if (c->IsBehaviour()) scheduler.StopOwnedBy(c.get());
    }
  }
  for (GameObject* go : subtree) {
    for (auto& c : go->components_) {
      c->destroying_ = true;
      ForgetStart(*c);
      if (c->awoken_) Guarded([&c] { c->OnDestroy(); });
    }
  }
  if (Transform* parent = root.transform_->parent()) {
    // The parent may live on, so its child list must lose this pointer before the object is freed.
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), root.transform_), siblings.end());
    root.transform_->parent_ = nullptr;
  }
  // Children first, so no object outlives its parent.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* go = *it;
    for (auto& c : go->components_) {
      if (c->updateIndex_ >= 0) behaviours_[c->updateIndex_] = nullptr;
    }
    int index = go->worldIndex_;
    objects_[index] = nullptr;
    owned_[index].reset();
  }
  needsCompaction_ = true;
}

void World::DestructionPass() {
  if (!destroyQueue_.empty()) {
    double now = Time::timeAsDouble();
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> keep;
    for (auto& p : destroyQueue_) {
      if (p.due < 0.0 || p.due <= now + 1e-9) {
        due.push_back(p);
      } else {
        keep.push_back(p);
      }
    }
    // The queue is put back before any callback runs, so a Destroy called from OnDestroy waits for
    // the next pass and does not disturb this loop.
    destroyQueue_.swap(keep);
    for (auto& p : due) {
      Object* target = p.target.get();
      // Already gone, for example a child queued together with its parent, or an object queued
      // twice.
      if (!target) continue;
      if (auto* go = dynamic_cast<GameObject*>(target)) {
        DestroyNow(*go);
      } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->destroying_) continue;
        GameObject& go = c->gameObject();
        c->destroying_ = true;
        ForgetStart(*c);
        if (!go.pendingWake_) DisableComponent(*c);
        if (c->IsBehaviour()) Scheduler::Current().StopOwnedBy(c);
        if (c->awoken_) Guarded([&c] { c->OnDestroy(); });
        // The update list holds a bare pointer, so it is cleared before the erase below frees the
        // component.
        if (c->updateIndex_ >= 0) behaviours_[c->updateIndex_] = nullptr;
        auto& comps = go.components_;
        for (auto it = comps.begin(); it != comps.end(); ++it) {
          if (it->get() == c) {
            comps.erase(it);
            break;
          }
        }
        needsCompaction_ = true;
      }
    }
  }
  if (needsCompaction_) Compact();
}

void World::DestroyScene(int sceneId) {
  // Only roots are gathered, as DestroyNow takes their children along. They are listed first
  // because an OnDestroy may create objects and grow objects_ during the walk.
  std::vector<Ref<GameObject>> roots;
  for (GameObject* go : objects_) {
    if (go && go->sceneId_ == sceneId && !go->transform_->parent()) roots.emplace_back(go);
  }
  for (auto& r : roots) {
    if (GameObject* go = r.get()) DestroyNow(*go);
  }
  // Objects of the old scene queued for later destruction are gone already.
  Compact();
}

void World::Compact() {
  needsCompaction_ = false;
  size_t out = 0;
  for (size_t i = 0; i < owned_.size(); ++i) {
    if (!owned_[i]) continue;
    // With owned_ holding A, null, C, the object C moves to slot 1 and its worldIndex_ becomes 1.
    // Order is kept, so searches still meet older objects first.
    if (out != i) owned_[out] = std::move(owned_[i]);
    owned_[out]->worldIndex_ = static_cast<int>(out);
    objects_[out] = owned_[out].get();
    ++out;
  }
  owned_.resize(out);
  objects_.resize(out);
  size_t b = 0;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* beh = behaviours_[i];
    if (!beh) continue;
    behaviours_[b] = beh;
    static_cast<Component*>(beh)->updateIndex_ = static_cast<int>(b);
    ++b;
  }
  behaviours_.resize(b);
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                     [](Component* c) { return c == nullptr; }),
                      pendingStart_.end());
}

void World::RunStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Component*> batch;
  // Starts queued by these calls go to the emptied list and run at the next RunStarts.
  batch.swap(pendingStart_);
  std::vector<Ref<Component>> refs;
  refs.reserve(batch.size());
  for (Component* c : batch) {
    if (c) refs.emplace_back(c);
  }
  for (auto& ref : refs) {
    Component* c = ref.get();
    if (!c) continue;
    // Cleared even if Start is then skipped; otherwise QueueStart would refuse the component when
    // it is enabled again.
    c->startQueued_ = false;
    if (c->started_ || c->destroying_) continue;
    if (!c->enabled_ || !c->gameObject().activeInHierarchy_) continue;  // starts when enabled again
    c->started_ = true;
    Guarded([c] { c->Start(); });
  }
}

namespace {
inline bool Runs(Behaviour* b) {
  if (!b) return false;
  const Component* c = b;
  return c->started() && c->enabled() && c->gameObject().activeInHierarchy();
}
}  // namespace

void World::FixedUpdateAll() {
  // By index, since a behaviour may attach others and grow the list. Those come at the end and are
  // passed over, as they have not started yet.
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (Runs(b)) Guarded([b] { b->FixedUpdate(); });
  }
}

void World::UpdateAll() {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (Runs(b)) Guarded([b] { b->Update(); });
  }
}

void World::LateUpdateAll() {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (Runs(b)) Guarded([b] { b->LateUpdate(); });
  }
}

size_t World::behaviourCount() const {
  // Slots nulled since the last Compact are not counted.
  return static_cast<size_t>(std::count_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return b; }));
}

GameObject* World::FindWithTag(const std::string& tag) const {
  for (GameObject* go : objects_) {
    // Searches all objects in creation order and gives the first match; inactive ones are not
    // found.
    if (go && !go->destroying_ && go->activeInHierarchy_ && go->tag_ == tag) return go;
  }
  return nullptr;
}

GameObject* World::Find(const std::string& name) const {
  for (GameObject* go : objects_) {
    if (go && !go->destroying_ && go->activeInHierarchy_ && go->name_ == name) return go;
  }
  return nullptr;
}

void Destroy(GameObject* go, float seconds) {
  if (go) World::Current().Destroy(*go, seconds);
}
void Destroy(Component* c, float seconds) {
  if (c) World::Current().Destroy(*c, seconds);
}
void DontDestroyOnLoad(GameObject* go) {
  if (go) World::Current().DontDestroyOnLoad(*go);
}

}  // namespace engine
