#pragma once
// Runs one step of the frame so that an error inside it is logged as an error line and ends
// that step only: the frame, and the game, go on.
#include <exception>
#include <string>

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

// The same for a step that names itself: its error line says which step stopped and why.
template <class F>
void Guarded(const std::string& what, F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    Log::Error(what + " stopped: " + e.what());
  } catch (...) {
    Log::Error(what + " stopped: an unknown error");
  }
}

}  // namespace engine
