/*
 * Forwards a component's questions about its owner to the game object. The forwarders read
 * gameObject_ unchecked, and it is set only after construction, so a component's constructor must
 * not call them.
 */
#include "engine/runtime/Component.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

// With no world or no owner only the flag changes, and no lifecycle call follows.
void Component::SetEnabled(bool on) {
  if (World::Exists() && gameObject_) {
    World::Current().SetEnabled(*this, on);
  } else {
    enabled_ = on;
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

}  // namespace engine
