#pragma once
// The play scene's way to the game manager's sound component: nothing plays while there is
// none, and an id the sound component does not hold is logged and the game goes on.
#include "game/audio/PlayableId.h"

namespace engine {
class AudioSource;
}

namespace GameSound {
void PlayPlayable(PlayableId id, engine::AudioSource* source, float pitch);
void PauseAmbienceSound();
void UnpauseAmbienceSound();
void StopAmbienceSound();
}  // namespace GameSound
