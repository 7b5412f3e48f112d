#pragma once
// A weak, generation-checked handle to a game object or component. It tests false once its
// target is destroyed; anything that outlives a frame holds one of these, never a raw pointer.
#include <cstdint>
#include <type_traits>

#include "engine/runtime/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: a pointer converts to a handle on purpose
    if (target) {
      const Object* o = target;
      slot_ = o->slot();
      generation_ = o->generation();
    }
  }
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    if (generation_ == 0) return nullptr;
    Object* o = Object::Lookup(slot_, generation_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return slot_ == other.slot_ && generation_ == other.generation_; }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { slot_ = generation_ = 0; }
  // True when the handle was set and its target is gone.
  bool expired() const { return generation_ != 0 && !get(); }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0: never set
};

}  // namespace engine
