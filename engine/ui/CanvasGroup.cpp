/*
 * Combines the enabled canvas groups on an object and its ancestors: alphas multiply, while one
 * group switched off is enough to turn interaction or raycast blocking off. Each query walks up
 * afresh, so changes show at the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/runtime/GameObject.h"

namespace engine {
namespace {
template <class F>
void ForEachGroupUp(const GameObject& go, F f) {
  for (const GameObject* at = &go; at;) {
    for (CanvasGroup* g : at->GetComponents<CanvasGroup>()) {
      if (g->enabled()) f(*g);
    }
    Transform* parent = at->transform().parent();
    at = parent ? &parent->gameObject() : nullptr;
  }
}
}  // namespace

// With no enabled group the starting 1 stands.
float CanvasGroup::EffectiveAlpha(const GameObject& go) {
  float alpha = 1.0f;
  ForEachGroupUp(go, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
  bool on = true;
  ForEachGroupUp(go, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& go) {
  bool on = true;
  ForEachGroupUp(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

}  // namespace engine
