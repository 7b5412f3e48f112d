#pragma once
// A mixer asset: a tree of groups under "Master" and named decibel parameters exposed on the
// groups' volumes. Sources hold their group through a shared handle, which keeps the mixer alive.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static constexpr float kSilenceDb = -80.0f;

  static std::shared_ptr<AudioMixer> Create(const std::string& name);
  explicit AudioMixer(std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }
  std::shared_ptr<AudioMixerGroup> master();
  // A new group under `parent` (the master when none).
  std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
  std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name);

  // Makes the group's volume settable under `parameter`.
  void ExposeVolume(const std::string& parameter, AudioMixerGroup& group);

  // Sets an exposed parameter in decibels and traces "mixer" {param, db}. False for a name that
  // is not exposed.
  bool SetFloat(const std::string& parameter, float db);
  bool GetFloat(const std::string& parameter, float& db) const;

  // 10^(dB/20); -80 dB and below is silence.
  static float DecibelsToGain(float db);

 private:
  std::shared_ptr<AudioMixerGroup> Share(AudioMixerGroup* group);

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, AudioMixerGroup*> exposed_;
};

}  // namespace engine
