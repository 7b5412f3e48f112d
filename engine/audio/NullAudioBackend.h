#pragma once
// Mixes nothing and records every call. Voices keep their state and position on the
// application's real-time clock (the virtual clock in headless runs, less the spans the
// application was paused), so a clip ends when it would have ended.
#include <deque>
#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
 public:
  struct Call {
    std::string op;  // "create", "destroy", "play", "stop", "pause", "resume", "loop", "pitch", "gain"
    int voice = 0;
    std::string clip;  // "play" only
    bool loop = false;
    float pitch = 1.0f;
    float gain = 1.0f;
  };

  const char* name() const override { return "null"; }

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
  void ReleaseClip(uint64_t) override {}
  // The application's clock stands still while it is paused, and so do the voices.
  void SetOutputPaused(bool) override {}

  // The most recent calls, oldest first; long headless runs keep only the last kKeptCalls.
  static constexpr size_t kKeptCalls = 4096;
  const std::deque<Call>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // The voice's current settings, as the last calls left them.
  float Gain(int voice) const;
  float Pitch(int voice) const;
  bool Loop(int voice) const;
  std::string ClipName(int voice) const;

 private:
  struct Voice {
    std::string clip;
    double length = 0.0;
    bool loop = false;
    float pitch = 1.0f;
    float gain = 1.0f;
    VoiceState state = VoiceState::Stopped;
    double offset = 0.0;     // clip seconds at `since`
    double since = 0.0;      // real time of the last rebase
  };
  Voice* Find(int voice);
  const Voice* Find(int voice) const;
  // Brings the offset up to now; a clip that ran out stops.
  void Advance(Voice& v);
  Call& Record(const char* op, int voice) {
    if (calls_.size() >= kKeptCalls) calls_.pop_front();
    Call& c = calls_.emplace_back();
    c.op = op;
    c.voice = voice;
    return c;
  }

  std::map<int, Voice> voices_;
  std::deque<Call> calls_;
  int nextVoice_ = 1;
};

}  // namespace engine
