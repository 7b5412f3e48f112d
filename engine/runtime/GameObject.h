#pragma once
// A thing in a scene: a name, a tag, an active flag, a Transform and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"

namespace engine {

struct Collision;
class Collider;

class GameObject final : public Object {
 public:
  // A new object in the active scene. Outside a build its components wake as they are added.
  static GameObject* Create(const std::string& name = "GameObject");
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  const std::string& tag() const { return tag_; }
  void SetTag(const std::string& tag) { tag_ = tag; }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Hidden objects are made by code for the engine's own use; they live in the scene all the same.
  bool hidden() const { return hidden_; }
  void SetHidden(bool hidden) { hidden_ = hidden; }

  // A blueprint object of a template: never woken, updated or found.
  bool isPrototype() const { return sceneId_ < 0; }
  int sceneId() const { return sceneId_; }

  Transform& transform() const { return *transform_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  // This object first, then its children depth first; inactive ones too when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Contact events go to every enabled behaviour of the object.
  void SendCollisionEnter(const Collision& collision);
  void SendTriggerEnter(Collider& other);

  // Look-ups among active objects of the loaded scenes.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);

 private:
  friend class World;
  friend class Transform;
  explicit GameObject(const std::string& name, int sceneId);
  void Attach(std::unique_ptr<Component> component);

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool hidden_ = false;
  bool destroying_ = false;
  bool pendingWake_ = false;  // made during a build: wakes when the build ends
  int sceneId_ = 0;
  int worldIndex_ = -1;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->template GetComponent<T>();
}

}  // namespace engine

#include "engine/runtime/Transform.h"

namespace engine {
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children()) {
    if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}
}  // namespace engine
