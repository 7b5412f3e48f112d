/*
 * Passes sound requests on to the game manager's sound component. The component is looked up again
 * on each call, so no pointer is kept that could go stale.
 */
#include "game/gameplay/GameSound.h"

#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "game/audio/Sound.h"
#include "game/manager/GameManager.h"

namespace GameSound {
namespace {
::Sound* Current() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->Sound() : nullptr;
}
}  // namespace

void PlayPlayable(PlayableId id, engine::AudioSource* source, float pitch) {
  ::Sound* sound = Current();
  if (!sound) return;
  // The callers are in the middle of game steps such as a game over; an exception let through here
  // would skip the rest of them.
  try {
    sound->PlayPlayable(id, source, pitch);
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  }
}

void PauseAmbienceSound() {
  if (::Sound* sound = Current()) sound->PauseAmbienceSound();
}

void UnpauseAmbienceSound() {
  if (::Sound* sound = Current()) sound->UnpauseAmbienceSound();
}

void StopAmbienceSound() {
  if (::Sound* sound = Current()) sound->StopAmbienceSound();
}
}  // namespace GameSound
