#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {
constexpr int kWantedRate = 44100;
constexpr int kFramesABuffer = 1024;  // about 23 ms: a tap is heard at once
// A sound in the middle of a stereo field, on each side: the level players always heard.
constexpr float kStereoMiddle = 0.5957f;
constexpr float kMaxPitch = 255.0f;
// A voice is never louder than its clip (as OpenAL had it): a group above 0 dB plays at full.
constexpr float kMaxGain = 1.0f;
float ClampPitch(float pitch) { return std::clamp(pitch, 1e-3f, kMaxPitch); }
float ClampGain(float gain) { return std::clamp(gain, 0.0f, kMaxGain); }
}  // namespace

// The device's lock: the callback mixes under it, so a voice never changes halfway through a
// buffer.
class SdlAudioBackend::Lock {
 public:
  explicit Lock(uint32_t device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~Lock() { SDL_UnlockAudioDevice(device_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  uint32_t device_;
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = "no sound device";
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kFramesABuffer;
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = backend.get();
  SDL_AudioSpec have{};
  // A device opens paused: the callback does not run before it is let go below.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device == 0) {
    why = "no sound device";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  backend->device_ = device;
  backend->rate_ = have.freq;
  backend->channels_ = std::max(1, static_cast<int>(have.channels));
  SDL_PauseAudioDevice(device, 0);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  backend->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)) / backend->channels_);
}

void SdlAudioBackend::Render(float* out, int frames) {
  Lock lock(device_);
  Mix(out, frames);
}

void SdlAudioBackend::Mix(float* out, int frames) {
  mono_.assign(static_cast<size_t>(frames), 0.0f);
  for (auto& [id, v] : voices_) {
    if (v.state != VoiceState::Playing || !v.samples) continue;
    const std::vector<int16_t>& s = *v.samples;
    const double n = static_cast<double>(s.size());
    const double step = v.clipRate / static_cast<double>(rate_) * v.pitch;
    const float gain = v.gain / 32768.0f;
    for (int f = 0; f < frames; ++f) {
      size_t i = static_cast<size_t>(v.at);
      float frac = static_cast<float>(v.at - static_cast<double>(i));
      size_t j = i + 1;
      float next = j < s.size() ? s[j] : (v.loop ? s[0] : 0.0f);
      mono_[static_cast<size_t>(f)] += (s[i] + (next - s[i]) * frac) * gain;
      v.at += step;
      if (v.at >= n) {
        if (!v.loop) {
          v.state = VoiceState::Stopped;
          v.at = 0.0;
          break;
        }
        v.at = std::fmod(v.at, n);
      }
    }
  }
  const float side = channels_ == 1 ? 1.0f : kStereoMiddle;
  for (int f = 0; f < frames; ++f) {
    float m = std::clamp(mono_[static_cast<size_t>(f)] * side, -1.0f, 1.0f);
    float* frame = out + static_cast<size_t>(f) * static_cast<size_t>(channels_);
    for (int c = 0; c < channels_; ++c) frame[c] = c < 2 ? m : 0.0f;
  }
}

SdlAudioBackend::Voice* SdlAudioBackend::Find(int voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

SdlAudioBackend::Samples SdlAudioBackend::SamplesFor(const AudioClip& clip) {
  auto it = clips_.find(clip.id());
  if (it != clips_.end()) return it->second;
  auto samples = std::make_shared<const std::vector<int16_t>>(clip.data());
  // The mixer keeps its own copy: the clip's would only double the memory.
  clip.Unload();
  clips_[clip.id()] = samples;
  return samples;
}

int SdlAudioBackend::CreateVoice() {
  Lock lock(device_);
  int id = nextVoice_++;
  voices_[id] = Voice{};
  return id;
}

void SdlAudioBackend::DestroyVoice(int voice) {
  Lock lock(device_);
  voices_.erase(voice);
}

void SdlAudioBackend::Play(int voice, const AudioClip& clip, bool loop, float pitch, float gain) {
  if (clip.samples() == 0 || !Find(voice)) return;
  // Made outside the lock (the clips are the game thread's alone): a lazy clip is made here the
  // first time, and the device plays on meanwhile.
  Samples samples = SamplesFor(clip);
  if (samples->empty()) return;
  Lock lock(device_);
  Voice* v = Find(voice);
  if (!v) return;
  v->samples = std::move(samples);
  v->clip = clip.id();
  v->clipRate = static_cast<double>(clip.frequency());
  v->at = 0.0;
  v->loop = loop;
  v->pitch = ClampPitch(pitch);
  v->gain = ClampGain(gain);
  v->state = VoiceState::Playing;
}

void SdlAudioBackend::Stop(int voice) {
  Lock lock(device_);
  if (Voice* v = Find(voice)) {
    v->state = VoiceState::Stopped;
    v->at = 0.0;
  }
}

void SdlAudioBackend::Pause(int voice) {
  Lock lock(device_);
  Voice* v = Find(voice);
  if (v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void SdlAudioBackend::Resume(int voice) {
  Lock lock(device_);
  Voice* v = Find(voice);
  if (v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

void SdlAudioBackend::SetLoop(int voice, bool loop) {
  Lock lock(device_);
  if (Voice* v = Find(voice)) v->loop = loop;
}

void SdlAudioBackend::SetPitch(int voice, float pitch) {
  Lock lock(device_);
  if (Voice* v = Find(voice)) v->pitch = ClampPitch(pitch);
}

void SdlAudioBackend::SetGain(int voice, float gain) {
  Lock lock(device_);
  if (Voice* v = Find(voice)) v->gain = ClampGain(gain);
}

VoiceState SdlAudioBackend::State(int voice) {
  Lock lock(device_);
  Voice* v = Find(voice);
  return v ? v->state : VoiceState::Stopped;
}

float SdlAudioBackend::Position(int voice) {
  Lock lock(device_);
  Voice* v = Find(voice);
  if (!v || !v->samples || v->state == VoiceState::Stopped) return 0.0f;
  return static_cast<float>(v->at / v->clipRate);
}

void SdlAudioBackend::ReleaseClip(uint64_t clipId) {
  Lock lock(device_);
  for (auto& [id, v] : voices_) {
    if (v.clip != clipId) continue;
    v.state = VoiceState::Stopped;
    v.samples.reset();
    v.clip = 0;
    v.at = 0.0;
  }
  clips_.erase(clipId);
}

void SdlAudioBackend::SetOutputPaused(bool paused) {
  // The device stops pulling: every voice stands where it was.
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace engine
