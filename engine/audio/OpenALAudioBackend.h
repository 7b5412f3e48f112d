#pragma once
// Sound through OpenAL Soft: one AL source per voice, one AL buffer per clip. 2D only: every
// source sits on the listener.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenALAudioBackend final : public AudioBackend {
 public:
  // Opens the default device. Null, with the reason, when there is none.
  static std::unique_ptr<OpenALAudioBackend> Open(std::string& why);
  ~OpenALAudioBackend() override;

  const char* name() const override { return "openal"; }
  std::string deviceName() const;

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

 private:
  struct Handles;
  explicit OpenALAudioBackend(std::unique_ptr<Handles> handles);
  unsigned BufferFor(const AudioClip& clip);
  unsigned SourceOf(int voice) const;

  std::unique_ptr<Handles> al_;
  std::map<int, unsigned> sources_;       // voice -> AL source
  std::map<int, uint64_t> attached_;      // voice -> clip id of its buffer
  std::map<uint64_t, unsigned> buffers_;  // clip id -> AL buffer
  int nextVoice_ = 1;
  std::vector<unsigned> pausedByOutput_;  // sources the output pause stopped, without the device's own pause
};

}  // namespace engine
