#pragma once
// A part of a game object. Engine parts (bodies, colliders, labels, sources) and the game's
// scripts (Behaviour) both derive from it and get the lifecycle calls.
#include <array>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/runtime/Object.h"
#include "engine/runtime/Ref.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Lifecycle, called by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Engine bookkeeping.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  virtual bool IsBehaviour() const { return false; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  int updateIndex_ = -1;       // place in the world's behaviour list
};

// dynamic_cast<T*>(c), for the look-ups that run over every component each frame. A refused
// dynamic_cast compares type names letter by letter; a type refuses a T the same way every
// time, so what each type answered is kept, a small table a T (and a thread).
template <class T, class C>
T* ComponentAs(C* c) {
  if (!c) return nullptr;
  struct Answer {
    const std::type_info* type = nullptr;
    bool fits = false;
  };
  thread_local std::array<Answer, 64> answers{};
  const std::type_info* type = &typeid(*c);
  Answer& a = answers[(reinterpret_cast<std::uintptr_t>(type) >> 4) % answers.size()];
  if (a.type == type && !a.fits) return nullptr;
  T* t = dynamic_cast<T*>(c);
  a = {type, t != nullptr};
  return t;
}

}  // namespace engine
// Component::GetComponent is defined in GameObject.h.
