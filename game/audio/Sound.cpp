/*
 * Looks a sound up in the catalogue by its id and plays it on the caller's source or on one of two
 * shared ones. The volume setters pass decibels to the mixer, and the ambience controls do nothing
 * when the shared ambience source is gone.
 */
#include "game/audio/Sound.h"

#include <charconv>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "game/audio/SoundError.h"

using namespace engine;

// Returns a copy of the first match, so a later entry with the same id is never reached; an
// unknown id throws.
Playable Sound::GetBlayableById(PlayableId id) const {
  for (const Playable& p : playables) {
    if (p.PlayableId == id) return p;
  }
  throw SoundError("Error, No Playable with the ID: " + PlayableIdName(id));
}

void Sound::PlayPlayable(PlayableId id, Ref<AudioSource> source, float pitch) {
  Playable playable = GetBlayableById(id);
  AudioSource* target = source.get();
  if (!target) {
    target = playable.PlayableType == Playabletype::CommonAmbience ? commenAmbience.get() : commonSfx.get();
  }
  if (!target) throw SoundError("Error, No AudioSource for the Playable: " + PlayableIdName(id));
  // A source carries one playable at a time: a second effect on the shared source cuts off the
  // first.
  target->Stop();
  target->SetLoop(playable.Loop);
  target->SetPitch(pitch);
  target->PlayOneShot(playable.AudioClip, playable.volume);
  TraceEvent("sound")
      .Str("id", PlayableIdName(id))
      .Str("source", target->gameObject().name())
      .Float("pitch", pitch)
      .Send();
}

void Sound::SetMixer(const char* parameter, float db) {
  // A missing mixer is only logged, unlike a missing clip entry or source, which throws.
  if (!masterMixer) {
    Log::Error(std::string("No mixer for the volume ") + parameter);
    return;
  }
  masterMixer->SetFloat(parameter, db);
}

void Sound::ChangeMainSfxVolume(float db) { SetMixer("Sfx", db); }

void Sound::ChangeMainAmbienceVolume(float db) { SetMixer("Ambience", db); }

void Sound::StopAmbienceSound() {
  if (AudioSource* s = commenAmbience.get()) s->Stop();
}

void Sound::PauseAmbienceSound() {
  if (AudioSource* s = commenAmbience.get()) s->Pause();
}

void Sound::UnpauseAmbienceSound() {
  if (AudioSource* s = commenAmbience.get()) s->UnPause();
}
