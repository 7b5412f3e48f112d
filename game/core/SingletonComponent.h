#pragma once
// One instance per scene: found among the loaded scenes' active objects, or made on a hidden
// object when there is none, so Instance() is never absent.
#include "engine/base/Log.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/World.h"
#include "game/core/TypeName.h"

template <class T>
class SingletonComponent : public engine::Behaviour {
 public:
  static T& Instance() {
    T* instance = _instance.get();
    if (!instance) {
      auto found = engine::FindObjectsOfType<T>();
      if (!found.empty()) {
        instance = found.front();
        if (found.size() > 1) {
          engine::Log::Error("There is more than one " + ShortTypeName<T>() + " in the scene.");
        }
      } else {
        engine::GameObject* holder = engine::GameObject::Create(ShortTypeName<T>());
        holder->SetHidden(true);
        instance = holder->AddComponent<T>();
      }
      _instance = instance;
    }
    return *instance;
  }

 protected:
  static inline engine::Ref<T> _instance;
};
