/*
 * Builds a game object around its Transform, attaches further components and hands contact events
 * to its behaviours. Creation, activation and look-ups are passed on to the current World.
 */
#include "engine/runtime/GameObject.h"

#include "engine/base/Log.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/World.h"

namespace engine {

GameObject* GameObject::Create(const std::string& name) { return World::Current().CreateObject(name); }

// The Transform bypasses Attach, so the world gets no OnAttached for it; it is marked awake here
// and is the first component.
GameObject::GameObject(const std::string& name, int sceneId) : name_(name), sceneId_(sceneId) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  t->awoken_ = true;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) { World::Current().SetActive(*this, active); }

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner is set and the component stored before OnAttached, so the world's handler can rely
  // on both.
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  if (World::Exists()) World::Current().OnAttached(*this, *c);
}

void GameObject::SendCollisionEnter(const Collision& collision) {
  Ref<GameObject> self(this);
  for (size_t i = 0; i < components_.size() && self; ++i) {
    Component* c = components_[i].get();
    // The static_cast below depends on IsBehaviour. enabled() is the component's own flag and says
    // nothing about the object being active.
    if (!c->IsBehaviour() || c->destroying_ || !c->enabled()) continue;
    try {
      static_cast<Behaviour*>(c)->OnCollisionEnter(collision);
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  }
}

// As in SendCollisionEnter, a std::exception from one behaviour is logged and the next still gets
// the event.
void GameObject::SendTriggerEnter(Collider& other) {
  Ref<GameObject> self(this);
  for (size_t i = 0; i < components_.size() && self; ++i) {
    Component* c = components_[i].get();
    if (!c->IsBehaviour() || c->destroying_ || !c->enabled()) continue;
    try {
      static_cast<Behaviour*>(c)->OnTriggerEnter(other);
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  }
}

GameObject* GameObject::Find(const std::string& name) { return World::Current().Find(name); }
GameObject* GameObject::FindWithTag(const std::string& tag) { return World::Current().FindWithTag(tag); }

}  // namespace engine
