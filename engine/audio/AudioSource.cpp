/*
 * Passes a component's settings to a voice of the current backend. The voice is made at the first
 * start, and setters called before that only store their value for Play to hand over. The gain is
 * computed here from volume, one-shot scale and groups, so a change to one of them must be pushed
 * to the voice. A list of live sources lets a mixer change reach them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Trace.h"
#include "engine/runtime/GameObject.h"

namespace engine {
namespace {
// The list is never freed, so a source destroyed during static teardown can still take itself out.
std::vector<AudioSource*>& Live() {
  static std::vector<AudioSource*>* live = new std::vector<AudioSource*>();
  return *live;
}
}  // namespace

AudioSource::AudioSource() { Live().push_back(this); }

AudioSource::~AudioSource() {
  ReleaseVoice();
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// An id counts only with the backend generation that issued it. After a restart the old id reads
// as 0, and the next PlayOneShot makes a new voice.
int AudioSource::voice() const { return voiceGeneration_ == AudioSystem::generation() ? voice_ : 0; }

int AudioSource::EnsureVoice() {
  if (int v = voice()) return v;
  voice_ = AudioSystem::Backend().CreateVoice();
  voiceGeneration_ = AudioSystem::generation();
  return voice_;
}

void AudioSource::ReleaseVoice() {
  if (int v = voice()) AudioSystem::Backend().DestroyVoice(v);
  voice_ = 0;
  clip_.reset();
}

float AudioSource::EffectiveGain() const {
  // The scale of the last PlayOneShot stays in force: started at 0.5, a later volume of 0.8 gives
  // 0.4 before the groups.
  float gain = volume_ * scale_;
  if (output_) gain *= output_->EffectiveGain();
  return gain;
}

void AudioSource::PushGain() {
  if (int v = voice()) AudioSystem::Backend().SetGain(v, EffectiveGain());
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (int v = voice()) AudioSystem::Backend().SetLoop(v, loop);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  if (int v = voice()) AudioSystem::Backend().SetPitch(v, pitch);
}

void AudioSource::SetVolume(float volume) {
  volume_ = volume;
  PushGain();
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
  output_ = std::move(group);
  PushGain();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) return;
  int v = EnsureVoice();
  if (!v) return;
  clip_ = clip;
  scale_ = volumeScale;
  AudioSystem::Backend().Play(v, *clip, loop_, pitch_, EffectiveGain());
}

void AudioSource::Stop() {
  TraceEvent("sound_stop").Str("source", gameObject().name()).Send();
  if (int v = voice()) AudioSystem::Backend().Stop(v);
}

void AudioSource::Pause() {
  TraceEvent("sound_pause").Str("source", gameObject().name()).Send();
  if (int v = voice()) AudioSystem::Backend().Pause(v);
}

void AudioSource::UnPause() {
  TraceEvent("sound_unpause").Str("source", gameObject().name()).Send();
  if (int v = voice()) AudioSystem::Backend().Resume(v);
}

bool AudioSource::isPlaying() const {
  int v = voice();
  return v && AudioSystem::Backend().State(v) == VoiceState::Playing;
}

bool AudioSource::isPaused() const {
  int v = voice();
  return v && AudioSystem::Backend().State(v) == VoiceState::Paused;
}

float AudioSource::time() const {
  int v = voice();
  return v ? AudioSystem::Backend().Position(v) : 0.0f;
}

// The destructor releases again, which does nothing once the id is 0.
void AudioSource::OnDestroy() { ReleaseVoice(); }

void AudioSource::RefreshAllGains() {
  for (AudioSource* s : Live()) s->PushGain();
}

}  // namespace engine
