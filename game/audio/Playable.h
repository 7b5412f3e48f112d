#pragma once
// One entry of the sound catalogue: a clip with its volume scale and loop flag.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/audio/PlayableId.h"
#include "game/audio/Playabletype.h"

struct Playable {
  ::PlayableId PlayableId = ::PlayableId::SFXCountDown;
  Playabletype PlayableType = Playabletype::CommonSfx;
  std::shared_ptr<engine::AudioClip> AudioClip;
  float volume = 1.0f;
  bool Loop = false;
};
