#pragma once
// Sound through SDL's audio device, mixed here: every voice plays a mono clip at its own pitch
// (linear resampling) and gain into one output. 2D only: every sound sits in the middle.
// A mixer of our own holds a few kilobytes where an OpenAL context holds megabytes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the default output. Null, with the reason, when there is none.
  static std::unique_ptr<SdlAudioBackend> Open(std::string& why);
  ~SdlAudioBackend() override;

  const char* name() const override { return "sdl"; }
  int rate() const { return rate_; }
  int channels() const { return channels_; }

  int CreateVoice() override;
  void DestroyVoice(int voice) override;
  void Play(int voice, const AudioClip& clip, bool loop, float pitch, float gain) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetLoop(int voice, bool loop) override;
  void SetPitch(int voice, float pitch) override;
  void SetGain(int voice, float gain) override;
  VoiceState State(int voice) override;
  float Position(int voice) override;
  void ReleaseClip(uint64_t clipId) override;
  void SetOutputPaused(bool paused) override;

  // Mixes the next frames of output (interleaved, `channels()` a frame) as the device would;
  // with the output paused, a recording pulls its sound through here.
  void Render(float* out, int frames);

 private:
  using Samples = std::shared_ptr<const std::vector<int16_t>>;
  struct Voice {
    Samples samples;
    uint64_t clip = 0;
    double clipRate = 1.0;  // the clip's samples a second
    double at = 0.0;    // in clip samples
    float pitch = 1.0f;
    float gain = 1.0f;
    bool loop = false;
    VoiceState state = VoiceState::Stopped;
  };
  class Lock;

  SdlAudioBackend() = default;
  static void Callback(void* self, uint8_t* stream, int bytes);
  void Mix(float* out, int frames);
  Voice* Find(int voice);
  Samples SamplesFor(const AudioClip& clip);

  uint32_t device_ = 0;
  int rate_ = 44100;
  int channels_ = 2;
  std::map<int, Voice> voices_;
  std::map<uint64_t, Samples> clips_;
  std::vector<float> mono_;
  int nextVoice_ = 1;
};

}  // namespace engine
