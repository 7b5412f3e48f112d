#pragma once
// One instance per launch, kept through every scene load. A later copy removes its whole object.
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/World.h"

template <class T>
class PersistentSingletonComponent : public engine::Behaviour {
 public:
  static T* Instance() { return instance_.get(); }
  static void SetInstance(T* instance) { instance_ = instance; }

  void Awake() override {
    if (instance_) {
      engine::Destroy(&gameObject());
      return;
    }
    instance_ = static_cast<T*>(this);
    engine::DontDestroyOnLoad(&gameObject());
  }

 private:
  static inline engine::Ref<T> instance_;
};
