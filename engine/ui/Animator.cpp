#include "engine/ui/Animator.h"

#include "engine/platform/Log.h"
#include "engine/runtime/GameObject.h"

namespace engine {

void Animator::Play(const std::string& state) {
  if (!states_.empty() && !HasState(state)) {
    Log::Error("Animator on '" + gameObject().name() + "' has no state " + state);
    return;
  }
  current_ = state;
  time_ = 0.0f;
  playing_ = true;
}

void Animator::AddState(const std::string& name, float length, Event onEnd) {
  states_[name] = State{length, std::move(onEnd)};
}

void Animator::Advance(float dt) {
  if (!playing_) return;
  time_ += dt;
  auto it = states_.find(current_);
  if (it == states_.end()) return;
  if (time_ >= it->second.length) {
    playing_ = false;
    if (it->second.onEnd) it->second.onEnd();
  }
}

}  // namespace engine
