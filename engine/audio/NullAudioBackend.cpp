/*
 * Simulates playback from the clock alone. Each voice holds an offset into its clip and the time
 * at which that offset was true, and nothing runs in between: Advance catches up when state or
 * position is asked for, or before a pause, loop or pitch change. Calls that act on a voice are
 * logged even when its id is unknown, while the queries are not.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Time.h"

namespace engine {

int NullAudioBackend::CreateVoice() {
  int id = nextVoice_++;
  voices_[id] = Voice{};
  Record("create", id);
  return id;
}

void NullAudioBackend::DestroyVoice(int voice) {
  voices_.erase(voice);
  Record("destroy", voice);
}

NullAudioBackend::Voice* NullAudioBackend::Find(int voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::Advance(Voice& v) {
  double now = Time::appRealtimeAsDouble();
  if (v.state == VoiceState::Playing) {
    // Real time scaled by pitch: half a second at pitch 2 moves the offset by 1.0.
    v.offset += (now - v.since) * v.pitch;
    if (v.offset >= v.length) {
      if (v.loop && v.length > 0.0) {
        // Keeps the overshoot, however many rounds went by: offset 5.0 in a clip of 2.0 becomes
        // 1.0. A zero length takes the other branch, as fmod by 0 gives NaN.
        v.offset = std::fmod(v.offset, v.length);
      } else {
        v.offset = 0.0;
        v.state = VoiceState::Stopped;
      }
    }
  }
  v.since = now;
}

void NullAudioBackend::Play(int voice, const AudioClip& clip, bool loop, float pitch, float gain) {
  // The reference is filled in before another Record can drop old entries.
  Call& c = Record("play", voice);
  c.clip = clip.name();
  c.loop = loop;
  c.pitch = pitch;
  c.gain = gain;
  Voice* v = Find(voice);
  if (!v) return;
  v->clip = clip.name();
  v->length = clip.length();
  v->loop = loop;
  v->pitch = pitch;
  v->gain = gain;
  v->offset = 0.0;
  v->since = Time::appRealtimeAsDouble();
  v->state = clip.samples() > 0 ? VoiceState::Playing : VoiceState::Stopped;
}

void NullAudioBackend::Stop(int voice) {
  Record("stop", voice);
  if (Voice* v = Find(voice)) {
    v->state = VoiceState::Stopped;
    v->offset = 0.0;
  }
}

void NullAudioBackend::Pause(int voice) {
  Record("pause", voice);
  if (Voice* v = Find(voice)) {
    // Catching up first matters: a clip that has already run out becomes Stopped here and is not
    // turned into Paused.
    Advance(*v);
    if (v->state == VoiceState::Playing) v->state = VoiceState::Paused;
  }
}

void NullAudioBackend::Resume(int voice) {
  Record("resume", voice);
  if (Voice* v = Find(voice)) {
    if (v->state == VoiceState::Paused) {
      v->state = VoiceState::Playing;
      // Restarts the count from now, so the paused span is not added to the offset.
      v->since = Time::appRealtimeAsDouble();
    }
  }
}

void NullAudioBackend::SetLoop(int voice, bool loop) {
  Record("loop", voice).loop = loop;
  if (Voice* v = Find(voice)) {
    Advance(*v);
    v->loop = loop;
  }
}

void NullAudioBackend::SetPitch(int voice, float pitch) {
  Record("pitch", voice).pitch = pitch;
  if (Voice* v = Find(voice)) {
    // Time already played is settled at the old pitch. One second at 1 and then one at 2 gives
    // 3.0, where changing the pitch first would give 4.0.
    Advance(*v);
    v->pitch = pitch;
  }
}

void NullAudioBackend::SetGain(int voice, float gain) {
  Record("gain", voice).gain = gain;
  if (Voice* v = Find(voice)) v->gain = gain;
}

VoiceState NullAudioBackend::State(int voice) {
  Voice* v = Find(voice);
  if (!v) return VoiceState::Stopped;
  Advance(*v);
  return v->state;
}

float NullAudioBackend::Position(int voice) {
  Voice* v = Find(voice);
  if (!v) return 0.0f;
  Advance(*v);
  return static_cast<float>(v->offset);
}

float NullAudioBackend::Gain(int voice) const {
  const Voice* v = Find(voice);
  return v ? v->gain : 0.0f;
}

float NullAudioBackend::Pitch(int voice) const {
  const Voice* v = Find(voice);
  return v ? v->pitch : 1.0f;
}

bool NullAudioBackend::Loop(int voice) const {
  const Voice* v = Find(voice);
  return v && v->loop;
}

std::string NullAudioBackend::ClipName(int voice) const {
  const Voice* v = Find(voice);
  return v ? v->clip : std::string();
}

}  // namespace engine
