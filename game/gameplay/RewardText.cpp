/*
 * Puts one randomly picked entry of rewardTexts on the bound text at start, then waits for its
 * animation to call DestroyThis, which removes the whole object.
 */
#include "game/gameplay/RewardText.h"

#include "engine/base/Log.h"
#include "engine/runtime/World.h"
#include "engine/runtime/Random.h"

using namespace engine;

void RewardText::Start() {
  if (rewardTexts.empty()) {
    // A template fault: there is nothing to cheer with.
    Log::Error("RewardText on '" + gameObject().name() + "' has no rewardTexts");
    return;
  }
  int index = Random::Range(0, static_cast<int>(rewardTexts.size()));
  if (Text* t = text.get()) t->SetText(rewardTexts[static_cast<size_t>(index)]);
}

void RewardText::DestroyThis() { Destroy(&gameObject()); }
