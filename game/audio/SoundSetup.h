#pragma once
// Puts the game's sound on the game manager's object: the master mixer, the two shared sources
// as its children (so they stay with it through scene loads) and the Sound component with the
// eight playables.
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/GameObject.h"
#include "game/audio/Sound.h"

class SoundSetup {
 public:
  // The mixer: groups "Sfx" and "Ambience" under "Master", each volume exposed under its name.
  static std::shared_ptr<engine::AudioMixer> MasterMixer();

  static Sound* AddTo(engine::GameObject& gameManagerObject);
  // A ship's own source, playing into "Sfx".
  static engine::AudioSource* AddShipVoice(engine::GameObject& ship);
};
