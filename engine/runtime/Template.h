#pragma once
// A stored object blueprint. Its recipe builds the object tree; Instantiate runs it again for
// every copy, so each copy's inner references point at its own parts. The blueprint itself
// (prototype) is built once and kept outside every scene, so game code can read its fields.
#include <functional>
#include <optional>
#include <string>

#include "engine/math/Math.h"
#include "engine/runtime/Ref.h"

namespace engine {

class GameObject;

class Template {
 public:
  using Recipe = std::function<void(GameObject& root)>;

  Template(std::string name, Recipe recipe);

  const std::string& name() const { return name_; }
  // The blueprint object, built on first use.
  GameObject& prototype() const;
  template <class T>
  T* GetComponent() const;

  // A new object tree named after the template with "(Clone)"; it wakes when fully built.
  GameObject* Instantiate() const;
  GameObject* Instantiate(const Vector3& position, const Quaternion& rotation) const;

 private:
  GameObject* Build(const std::optional<Vector3>& position, const std::optional<Quaternion>& rotation) const;

  std::string name_;
  Recipe recipe_;
  mutable Ref<GameObject> prototype_;
};

inline GameObject* Instantiate(const Template& t) { return t.Instantiate(); }
inline GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation) {
  return t.Instantiate(position, rotation);
}

}  // namespace engine

#include "engine/runtime/GameObject.h"

namespace engine {
template <class T>
T* Template::GetComponent() const {
  return prototype().template GetComponent<T>();
}
}  // namespace engine
