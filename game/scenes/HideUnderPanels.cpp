#include "game/scenes/HideUnderPanels.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scenes/ScreenPanel.h"

using namespace engine;

bool HideUnderPanels::Covered() const {
  for (const Ref<ScreenPanel>& ref : panels) {
    const ScreenPanel* panel = ref.get();
    if (panel && (panel->isOpen() || CanvasGroup::EffectiveAlpha(panel->gameObject()) > 0.0f)) return true;
  }
  return false;
}

void HideUnderPanels::Follow() {
  CanvasGroup* group = GetComponent<CanvasGroup>();
  if (!group) group = gameObject().AddComponent<CanvasGroup>();
  group->alpha = Covered() ? 0.0f : 1.0f;
}

// Shown again (a new countdown) in the middle of a frame: hidden at once if a panel covers it.
void HideUnderPanels::OnEnable() { Follow(); }

void HideUnderPanels::LateUpdate() { Follow(); }
