#pragma once
// Runs one step of the frame so that an error inside it is logged as an error line and ends
// that step only: the frame, and the game, go on.
#include <exception>

#include "engine/base/Log.h"

namespace engine {

template <class F>
void Guarded(F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    Log::Error(e.what());
  } catch (...) {
    Log::Error("An unknown error ended a step of the frame");
  }
}

}  // namespace engine
