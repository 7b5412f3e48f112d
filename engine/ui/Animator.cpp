/*
 * Turns elapsed time into poses and callbacks for one named state at a time. Play resets the clock
 * and has Bind resolve the state's tweens to objects; Advance then moves the clock, writes the
 * pose through ApplyPose and calls the events that came due through FireEvents. The pose goes
 * first, so a callback finds the objects already in place. Callbacks may start another state or
 * stop playback, so serial_ and playing_ are looked at after each call to notice that the run has
 * ended.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Frame times summed in floats fall a hair short of round lengths; this much short counts as there.
constexpr float kEndSlack = 1e-4f;

// Walks one segment per '/': "Panel/Title" finds Panel under the root, then Title under Panel. An
// empty path skips the loop and gives the root itself; a segment that isn't found gives null.
GameObject* ResolvePath(GameObject& root, const std::string& path) {
  GameObject* at = &root;
  size_t begin = 0;
  while (at && begin < path.size()) {
    size_t slash = path.find('/', begin);
    std::string part = path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
    Transform* child = at->transform().Find(part);
    at = child ? &child->gameObject() : nullptr;
    if (slash == std::string::npos) break;
    begin = slash + 1;
  }
  return at;
}

// Read and Write both choose through here, so a tween starts from the same position or scale that
// it later writes. Without a canvas above, they use the plain Transform.
RectTransform* LaidOutRect(GameObject& go) {
  RectTransform* rt = go.GetComponent<RectTransform>();
  return rt && Canvas::Of(go) ? rt : nullptr;
}

Vector3 Read(GameObject& go, TweenProperty property) {
  switch (property) {
    case TweenProperty::Position:
      if (RectTransform* rt = LaidOutRect(go)) return Vector3(rt->anchoredPosition, 0.0f);
      return go.transform().localPosition();
    case TweenProperty::Scale:
      if (RectTransform* rt = LaidOutRect(go)) return Vector3(rt->localScale, 1.0f);
      return go.transform().localScale();
    case TweenProperty::Alpha: {
      CanvasGroup* g = go.GetComponent<CanvasGroup>();
      // A missing group reads as opaque and isn't created here; Write adds it once a fade really
      // sets a value.
      return Vector3(g ? g->alpha : 1.0f, 0.0f, 0.0f);
    }
  }
  return Vector3(0.0f);
}

void Write(GameObject& go, TweenProperty property, const Vector3& v) {
  switch (property) {
    case TweenProperty::Position:
      if (RectTransform* rt = LaidOutRect(go)) {
        rt->anchoredPosition = Vector2(v);
      } else {
        go.transform().SetLocalPosition(v);
      }
      return;
    case TweenProperty::Scale:
      if (RectTransform* rt = LaidOutRect(go)) {
        rt->localScale = Vector2(v);
      } else {
        go.transform().SetLocalScale(v);
      }
      return;
    case TweenProperty::Alpha: {
      CanvasGroup* g = go.GetComponent<CanvasGroup>();
      if (!g) g = go.AddComponent<CanvasGroup>();
      g->alpha = v.x;
      return;
    }
  }
}
}  // namespace

void Animator::Play(const std::string& state) {
  if (!states_.empty() && !HasState(state)) {
    Log::Error("Animator on '" + gameObject().name() + "' has no state " + state);
    return;
  }
  current_ = state;
  time_ = 0.0f;
  playing_ = true;
  // Replaying the current state raises it too, which current_ alone could not show to an Advance
  // that is still under way.
  ++serial_;
  bindings_.clear();
  if (const AnimatorState* s = FindState(state)) Bind(*s);
}

AnimatorState& Animator::AddState(const std::string& name, float length, Event onEnd) {
  AnimatorState& s = states_[name];
  // Reusing a name clears the old tweens and events. The returned reference stays good while other
  // states are added, since map entries don't move.
  s = AnimatorState{};
  s.length = length;
  s.onEnd = std::move(onEnd);
  return s;
}

const AnimatorState* Animator::FindState(const std::string& name) const {
  auto it = states_.find(name);
  return it == states_.end() ? nullptr : &it->second;
}

void Animator::Bind(const AnimatorState& state) {
  // Indices are sorted because the state is const; its own list keeps the order it was written in.
  std::vector<size_t> order(state.tweens.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Later-starting tweens of a property write after earlier ones, so chains hand over.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return state.tweens[a].delay < state.tweens[b].delay; });
  std::set<std::pair<const GameObject*, TweenProperty>> seen;
  for (size_t i : order) {
    const Tween& tween = state.tweens[i];
    GameObject* target = ResolvePath(gameObject(), tween.target);
    if (!target) {
      Log::Error("Animator on '" + gameObject().name() + "' state " + current_ + ": no object '" + tween.target + "'");
      continue;
    }
    Binding b;
    b.tween = tween;
    b.target = target;
    if (tween.from) b.start = *tween.from;
    // With moves of one object at delays 0 and 0.5, only the first gets the flag, so the second
    // can't write its start over the first before 0.5.
    b.firstOfProperty = seen.insert({target, tween.property}).second;
    bindings_.push_back(std::move(b));
  }
}

void Animator::ApplyPose(float t) {
  for (Binding& b : bindings_) {
    GameObject* target = b.target.get();
    if (!target) continue;
    const Tween& tw = b.tween;
    if (t < tw.delay) {
      // Not yet begun: the first tween of a property holds its start; later ones wait their turn.
      if (b.firstOfProperty && b.start) Write(*target, tw.property, *b.start);
      continue;
    }
    if (!b.start) b.start = Read(*target, tw.property);  // "from where it stands", taken as it begins
    Vector3 end = tw.relative ? *b.start + tw.to : tw.to;
    // A zero duration jumps straight to the end instead of dividing by zero. With delay 0.5 and
    // duration 2, t = 1.5 gives f = 0.5.
    float f = tw.duration > 0.0f ? (t - tw.delay) / tw.duration : 1.0f;
    float u = ApplyEase(tw.ease, f);
    Write(*target, tw.property, *b.start + (end - *b.start) * u);
  }
}

bool Animator::FireEvents(const AnimatorState& state, float from, float to, bool inclusive) {
  unsigned serial = serial_;
  // A copy: an event may edit the state's list.
  std::vector<AnimatorState::TimedEvent> events = state.events;
  for (auto& e : events) {
    // The open end makes an event on a frame boundary fire once: one at 0.2 is skipped by [0.1,
    // 0.2) and called by [0.2, 0.3). The last stretch of a state has no next frame, so it includes
    // its end.
    bool due = e.time >= from && (inclusive ? e.time <= to : e.time < to);
    if (!due || !e.call) continue;
    e.call();
    if (serial != serial_ || !playing_) return false;
  }
  return true;
}

void Animator::Advance(float dt) {
  if (!playing_) return;
  float from = time_;
  time_ += dt * speed;
  const AnimatorState* state = FindState(current_);
  if (!state) return;
  unsigned serial = serial_;
  if (state->loop && state->length > 0.0f) {
    // A long step may finish several rounds. With length 1, going from 0.9 to 2.2 calls events in
    // [0.9, 1), then [0, 1), and the code after the loop handles the remaining 0.2.
    while (time_ + kEndSlack >= state->length) {
      ApplyPose(state->length);
      if (!FireEvents(*state, from, state->length, false)) return;
      // The slack can end a round slightly early, and 0.99995 - 1 would leave a negative time.
      time_ = std::max(0.0f, time_ - state->length);
      from = 0.0f;
      for (Binding& b : bindings_) {
        if (!b.tween.from) b.start.reset();  // each round starts from where the last one left it
      }
    }
    ApplyPose(time_);
    FireEvents(*state, from, time_, false);
    return;
  }
  if (time_ + kEndSlack < state->length) {
    ApplyPose(time_);
    FireEvents(*state, from, time_, false);
    return;
  }
  // Pins the clock so the last pose is exact, whether the step overshot or stopped within the
  // slack.
  time_ = state->length;
  ApplyPose(state->length);
  if (!FireEvents(*state, from, state->length, true)) return;
  // Cleared before the end event, because a Play inside it sets the flag again and clearing it
  // afterwards would halt the new state.
  playing_ = false;
  // The end event may play the next state.
  AnimationEvent onEnd = state->onEnd;
  if (onEnd && serial == serial_) onEnd();
}

void Animator::AdvanceAll(float gameDelta, float unscaledDelta) {
  if (!World::Exists()) return;
  // Held as refs and checked again one by one, since callbacks run by one animator may destroy or
  // disable another further down the list.
  std::vector<Ref<Animator>> all;
  for (Animator* a : World::Current().FindObjectsOfType<Animator>()) all.emplace_back(a);
  for (auto& ref : all) {
    Animator* a = ref.get();
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDelta : gameDelta);
  }
}

void Animator::Install(Engine& engine) {
  // Installed again, only the newest hook advances, so no animator runs at double speed.
  static unsigned installs = 0;
  // Each hook keeps its own number. After a second install the first hook still gets called, but
  // its 1 no longer matches 2 and it does nothing.
  unsigned mine = ++installs;
  engine.AddLateAdvanceHook([mine](float dt) {
    if (mine == installs) AdvanceAll(dt, Time::unscaledDeltaTime());
  });
}

}  // namespace engine
