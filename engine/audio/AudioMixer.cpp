/*
 * Keeps volumes in decibels on a tree of groups and turns them into linear gain when a source
 * asks. The mixer's vector owns the groups, while a handle given out shares ownership of the whole
 * mixer, so a held group cannot outlive its parents. SetFloat stores a level and then has the live
 * sources push their gain again.
 */
#include "engine/audio/AudioMixer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace engine {

float AudioMixerGroup::EffectiveGain() const {
  float gain = AudioMixer::DecibelsToGain(volumeDb_);
  // Decibels add where gains multiply: -20 dB under a -20 dB parent gives 0.1 x 0.1 = 0.01. One
  // silent group anywhere above makes the product 0.
  for (const AudioMixerGroup* g = parent_; g; g = g->parent_) gain *= AudioMixer::DecibelsToGain(g->volumeDb_);
  return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(const std::string& name) { return std::make_shared<AudioMixer>(name); }

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  // Master has to stay first: master() and AddGroup both take it from the front.
  groups_.push_back(std::make_unique<AudioMixerGroup>(*this, "Master", nullptr));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Share(AudioMixerGroup* group) {
  // Aliasing: the handle points at the group and owns the mixer.
  return std::shared_ptr<AudioMixerGroup>(shared_from_this(), group);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::master() { return Share(groups_.front().get()); }

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
  // A parent from another mixer falls back to Master too, since this mixer does not keep that one
  // alive.
  if (!parent || &parent->audioMixer() != this) parent = groups_.front().get();
  groups_.push_back(std::make_unique<AudioMixerGroup>(*this, name, parent));
  return Share(groups_.back().get());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) {
  for (auto& g : groups_) {
    if (g->name() == name) return Share(g.get());
  }
  return nullptr;
}

void AudioMixer::ExposeVolume(const std::string& parameter, AudioMixerGroup& group) { exposed_[parameter] = &group; }

bool AudioMixer::SetFloat(const std::string& parameter, float db) {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) {
    Log::Error("Exposed name does not exist: " + parameter);
    return false;
  }
  it->second->volumeDb_ = db;
  TraceEvent("mixer").Str("param", parameter).Float("db", db).Send();
  AudioSource::RefreshAllGains();
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& db) const {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) return false;
  db = it->second->volumeDb_;
  return true;
}

float AudioMixer::DecibelsToGain(float db) {
  // Written so that NaN is silent too.
  if (!(db > kSilenceDb)) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

}  // namespace engine
