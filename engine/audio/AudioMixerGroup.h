#pragma once
// One channel strip of a mixer. Its volume in decibels multiplies into every source routed to it
// and to the groups below it.
#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
      : mixer_(&mixer), parent_(parent), name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  AudioMixer& audioMixer() const { return *mixer_; }
  AudioMixerGroup* parent() const { return parent_; }

  float volumeDb() const { return volumeDb_; }
  // The linear gain of this group and every group above it.
  float EffectiveGain() const;

 private:
  friend class AudioMixer;
  AudioMixer* mixer_;
  AudioMixerGroup* parent_;
  std::string name_;
  float volumeDb_ = 0.0f;
};

}  // namespace engine
