#pragma once
// A component that plays one clip at a time into a mixer group. A new start replaces what
// played; with the loop flag on, the clip repeats until stopped or replaced. Positions do not
// matter: the game's sound is flat. Stop, pause and resume trace "sound_stop", "sound_pause"
// and "sound_unpause" {source}.
#include <memory>

#include "engine/runtime/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

class AudioSource final : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  float volume() const { return volume_; }
  void SetVolume(float volume);
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return output_; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

  // Starts the clip from its beginning at volume x volumeScale, cutting what played.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();

  // Paused is not playing.
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds into the clip.
  float time() const;
  // The clip last started.
  const std::shared_ptr<AudioClip>& playingClip() const { return clip_; }
  // The gain the output gets: volume, one-shot scale and the mixer groups.
  float EffectiveGain() const;
  // The backend's voice, 0 before the first start.
  int voice() const;

  void OnDestroy() override;

  // The mixer moved: every source takes its new gain.
  static void RefreshAllGains();

 private:
  int EnsureVoice();
  void ReleaseVoice();
  void PushGain();

  bool loop_ = false;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  float scale_ = 1.0f;
  std::shared_ptr<AudioMixerGroup> output_;
  std::shared_ptr<AudioClip> clip_;
  int voice_ = 0;
  uint32_t voiceGeneration_ = 0;
};

}  // namespace engine
