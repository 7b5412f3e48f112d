#pragma once
// What a sound output does for the sources: voices that play one clip at a time.
#include <cstdint>

namespace engine {

class AudioClip;

enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual const char* name() const = 0;

  virtual int CreateVoice() = 0;
  virtual void DestroyVoice(int voice) = 0;

  // Starts the clip from its beginning, replacing whatever the voice played.
  virtual void Play(int voice, const AudioClip& clip, bool loop, float pitch, float gain) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;

  virtual void SetLoop(int voice, bool loop) = 0;
  virtual void SetPitch(int voice, float pitch) = 0;
  virtual void SetGain(int voice, float gain) = 0;

  virtual VoiceState State(int voice) = 0;
  // Seconds into the clip.
  virtual float Position(int voice) = 0;

  // The clip is going away: drop whatever the backend keeps for it.
  virtual void ReleaseClip(uint64_t clipId) = 0;

  // The application was paused or resumed: the whole output stops, and goes on where it
  // stopped. The voices keep their states.
  virtual void SetOutputPaused(bool paused) = 0;
};

}  // namespace engine
