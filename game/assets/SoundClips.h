#pragma once
// The game's eight sounds, synthesized in code: 22050 Hz mono.
#include <memory>

#include "engine/audio/AudioClip.h"

class SoundClips {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  // Each number of the start countdown: a short beep.
  static Clip CountDown();
  // The UFO hit by a meteor.
  static Clip Explosion();
  // Calm pads for the menus; repeats seamlessly every 16 s.
  static Clip MainMenuAmbience();
  // A lively groove for the play scene; repeats seamlessly every 12.8 s.
  static Clip GameAmbience();
  // The UFO's whoosh as it flies in.
  static Clip UfoFly();
  // The cat on landing.
  static Clip Miau();
  // The cat falling away after a hit.
  static Clip OhNo();
  // A caught weener: a bright rising pickup.
  static Clip SuckWeener();

  struct All {
    Clip countDown, explosion, mainMenuAmbience, gameAmbience, ufoFly, miau, ohNo, suckWeener;
  };
  static All Synthesize();
  // The same clips, each made the first time it is played: a launch without a sound card, or
  // one that never hears a sound, never spends the time.
  static All Lazy();
};
