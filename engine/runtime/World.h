#pragma once
// Every live game object, in creation order, with the lifecycle rules: waking, enabling,
// starting, the per-frame calls and destruction.
#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"

namespace engine {

class Behaviour;

class World {
 public:
  static World& Current();
  static bool Exists();

  World();
  ~World();

  GameObject* CreateObject(const std::string& name);
  // A template's blueprint object: kept outside every scene, never woken.
  GameObject* CreatePrototype(const std::string& name);

  // While a build runs (a scene or a template copy), new objects wake only when it ends, so
  // their fields are all set before Awake.
  void BeginBuild();
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }
  // While a template's blueprint is built, new objects are blueprint objects too.
  void BeginPrototype() { ++prototypeDepth_; }
  void EndPrototype() { --prototypeDepth_; }

  void SetActive(GameObject& go, bool active);
  void SetEnabled(Component& c, bool enabled);
  void OnParentChanged(GameObject& go);
  void DontDestroyOnLoad(GameObject& go);

  // Takes effect at the next destruction pass, or once `delay` game seconds have passed.
  void Destroy(GameObject& go, double delay = 0.0);
  void Destroy(Component& c, double delay = 0.0);
  void DestroyNow(GameObject& go);
  void DestructionPass();
  // Every object of a scene, at once (scene replacement).
  void DestroyScene(int sceneId);

  // Frame steps.
  void RunStarts();
  void FixedUpdateAll();
  void UpdateAll();
  void LateUpdateAll();

  int activeSceneId() const { return activeSceneId_; }
  void SetActiveSceneId(int id) { activeSceneId_ = id; }

  // Live objects, creation order; entries may be null until the next compaction.
  const std::vector<GameObject*>& objects() const { return objects_; }
  size_t behaviourCount() const;

  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (GameObject* go : objects_) {
      if (!go || go->destroying_ || !go->activeInHierarchy()) continue;
      for (auto& c : go->components()) {
        if (c->destroying_) continue;
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
      }
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType() const {
    for (GameObject* go : objects_) {
      if (!go || go->destroying_ || !go->activeInHierarchy()) continue;
      if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  GameObject* FindWithTag(const std::string& tag) const;
  GameObject* Find(const std::string& name) const;

  // Engine side: a component joined an object.
  void OnAttached(GameObject& go, Component& c);

 private:
  void ForgetStart(Component& c);
  void Wake(GameObject& go);
  void RefreshActive(GameObject& go, bool parentActive);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void QueueStart(Component& c);
  void CollectSubtree(GameObject& go, std::vector<GameObject*>& out);
  void Compact();

  struct PendingDestroy {
    Ref<Object> target;
    double due;
  };

  std::vector<GameObject*> objects_;
  std::vector<std::unique_ptr<GameObject>> owned_;  // index = GameObject::worldIndex_
  std::vector<std::unique_ptr<GameObject>> prototypes_;
  std::vector<Behaviour*> behaviours_;
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> pendingWake_;
  std::vector<PendingDestroy> destroyQueue_;
  int buildDepth_ = 0;
  int prototypeDepth_ = 0;
  int activeSceneId_ = 1;
  bool needsCompaction_ = false;
};

// Shorthands for game code.
void Destroy(GameObject* go, float seconds = 0.0f);
void Destroy(Component* c, float seconds = 0.0f);
void DontDestroyOnLoad(GameObject* go);

template <class T>
std::vector<T*> FindObjectsOfType() {
  return World::Current().FindObjectsOfType<T>();
}
template <class T>
T* FindObjectOfType() {
  return World::Current().FindObjectOfType<T>();
}

}  // namespace engine
