#pragma once
// A callback that something longer-lived keeps (an advert wrapper of the launch) on behalf of a
// scene's object: it does nothing once that object is gone. Callbacks of lasting objects stay.
#include <utility>

#include "engine/runtime/Ref.h"

namespace engine {

template <class T, class F>
auto WhileAlive(Ref<T> owner, F callback) {
  return [owner, callback = std::move(callback)](auto&&... args) {
    if (owner) callback(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace engine
