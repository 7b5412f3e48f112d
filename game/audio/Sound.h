#pragma once
// The game's one sound component: the catalogue of playables, the shared effects and ambience
// sources and the master mixer. Lives on the game manager's object for the whole launch.
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Ref.h"
#include "game/audio/Playable.h"

class Sound : public engine::Behaviour {
 public:
  std::shared_ptr<engine::AudioMixer> masterMixer;
  engine::Ref<engine::AudioSource> commonSfx;
  engine::Ref<engine::AudioSource> commenAmbience;
  std::vector<Playable> playables;

  const std::vector<Playable>& Playables() const { return playables; }
  engine::AudioSource* CommonSfx() const { return commonSfx.get(); }
  engine::AudioSource* CommonAmbience() const { return commenAmbience.get(); }

  // Cuts whatever the source played and starts the playable on it. With no source, or one that
  // is gone, the shared source of the playable's type plays it. Traces "sound" {id, source, pitch}.
  // Throws SoundError for an id without a record or when the shared source is missing.
  void PlayPlayable(PlayableId id, engine::Ref<engine::AudioSource> source = nullptr, float pitch = 1.0f);
  // The first record with the id, as a copy. Throws SoundError when there is none.
  Playable GetBlayableById(PlayableId id) const;

  void ChangeMainSfxVolume(float db);
  void ChangeMainAmbienceVolume(float db);

  void StopAmbienceSound();
  void PauseAmbienceSound();
  void UnpauseAmbienceSound();

 private:
  void SetMixer(const char* parameter, float db);
};
