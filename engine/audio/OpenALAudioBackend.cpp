/*
 * Maps the engine's voice ids to AL sources and its clip ids to AL buffers, and leaves mixing and
 * timing to OpenAL. A clip is uploaded at its first Play, and later plays on any voice share that
 * buffer. The record of which voice holds which clip lets ReleaseClip detach a buffer before
 * deleting it. State is read back from the source each time and not kept here.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstring>

#include "engine/audio/AudioClip.h"

namespace engine {

struct OpenALAudioBackend::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
};

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(std::string& why) {
  auto handles = std::make_unique<Handles>();
  handles->device = alcOpenDevice(nullptr);
  if (!handles->device) {
    why = "no sound device";
    return nullptr;
  }
  handles->context = alcCreateContext(handles->device, nullptr);
  // Handles has no destructor, so each failure path undoes by hand what was opened, the context
  // before its device.
  if (!handles->context || !alcMakeContextCurrent(handles->context)) {
    why = "the sound device gave no context";
    if (handles->context) alcDestroyContext(handles->context);
    alcCloseDevice(handles->device);
    return nullptr;
  }
  // Flat stereo field: no attenuation by distance.
  alDistanceModel(AL_NONE);
  return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(handles)));
}

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Handles> handles) : al_(std::move(handles)) {}

OpenALAudioBackend::~OpenALAudioBackend() {
  // The order matters: sources let go of their buffers before those are deleted, and both need the
  // context current. The context is then made non-current before it is destroyed, and the device
  // closes last.
  for (auto& [voice, source] : sources_) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(al_->context);
  // The wave writer finishes its file header here.
  alcCloseDevice(al_->device);
}

std::string OpenALAudioBackend::deviceName() const {
  const ALCchar* name = alcGetString(al_->device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

unsigned OpenALAudioBackend::SourceOf(int voice) const {
  auto it = sources_.find(voice);
  // 0 is never a real source name in OpenAL, so callers can use it as "no such voice".
  return it == sources_.end() ? 0 : it->second;
}

int OpenALAudioBackend::CreateVoice() {
  ALuint source = 0;
  // Clears an older error, so that the check below sees only what alGenSources did.
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;
  // With a relative position of zero the source stays on the listener, wherever that is.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  // Ids come from our own counter, as OpenAL may hand out a deleted source's name again. An old
  // voice id therefore never points at a newer source.
  int id = nextVoice_++;
  sources_[id] = source;
  return id;
}

void OpenALAudioBackend::DestroyVoice(int voice) {
  auto it = sources_.find(voice);
  if (it == sources_.end()) return;
  ALuint source = it->second;
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  alDeleteSources(1, &source);
  sources_.erase(it);
  // Without this, ReleaseClip would look up a voice that no longer has a source.
  attached_.erase(voice);
}

// Gives the clip's buffer, uploading it on first use. On failure it returns 0 and stores nothing,
// so the next Play tries again.
unsigned OpenALAudioBackend::BufferFor(const AudioClip& clip) {
  auto it = buffers_.find(clip.id());
  if (it != buffers_.end()) return it->second;
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const auto& data = clip.data();
  // The size is in bytes: 1000 mono samples of 16 bits are 2000.
  alBufferData(buffer, AL_FORMAT_MONO16, data.data(), static_cast<ALsizei>(data.size() * sizeof(int16_t)),
               clip.frequency());
  // OpenAL keeps its own copy: ours would only double the memory.
  clip.Unload();
  buffers_[clip.id()] = buffer;
  return buffer;
}

void OpenALAudioBackend::Play(int voice, const AudioClip& clip, bool loop, float pitch, float gain) {
  ALuint source = SourceOf(voice);
  if (!source || clip.samples() == 0) return;
  ALuint buffer = BufferFor(clip);
  if (!buffer) return;
  // OpenAL refuses a new buffer on a source that is playing or paused, so it is stopped first.
  // This also makes the new clip start from its beginning.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  attached_[voice] = clip.id();
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_PITCH, pitch);
  alSourcef(source, AL_GAIN, gain);
  alSourcePlay(source);
}

void OpenALAudioBackend::Stop(int voice) {
  if (ALuint source = SourceOf(voice)) alSourceStop(source);
}

void OpenALAudioBackend::Pause(int voice) {
  ALuint source = SourceOf(voice);
  if (source && State(voice) == VoiceState::Playing) alSourcePause(source);
}

void OpenALAudioBackend::Resume(int voice) {
  // Play on a paused source continues where it stood.
  ALuint source = SourceOf(voice);
  // The check is needed because alSourcePlay would start a playing or stopped source from the
  // beginning.
  if (source && State(voice) == VoiceState::Paused) alSourcePlay(source);
}

void OpenALAudioBackend::SetLoop(int voice, bool loop) {
  if (ALuint source = SourceOf(voice)) alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALAudioBackend::SetPitch(int voice, float pitch) {
  if (ALuint source = SourceOf(voice)) alSourcef(source, AL_PITCH, pitch);
}

void OpenALAudioBackend::SetGain(int voice, float gain) {
  if (ALuint source = SourceOf(voice)) alSourcef(source, AL_GAIN, gain);
}

VoiceState OpenALAudioBackend::State(int voice) {
  ALuint source = SourceOf(voice);
  if (!source) return VoiceState::Stopped;
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  // A source that has never been played reports AL_INITIAL, which also counts as stopped.
  return VoiceState::Stopped;
}

float OpenALAudioBackend::Position(int voice) {
  ALuint source = SourceOf(voice);
  if (!source) return 0.0f;
  ALfloat seconds = 0.0f;
  alGetSourcef(source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenALAudioBackend::ReleaseClip(uint64_t clipId) {
  auto it = buffers_.find(clipId);
  if (it == buffers_.end()) return;
  // A buffer still attached to a source cannot be deleted.
  for (auto a = attached_.begin(); a != attached_.end();) {
    if (a->second == clipId) {
      ALuint source = SourceOf(a->first);
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
      a = attached_.erase(a);
    } else {
      ++a;
    }
  }
  alDeleteBuffers(1, &it->second);
  buffers_.erase(it);
}

void OpenALAudioBackend::SetOutputPaused(bool paused) {
  // OpenAL Soft (and the browser's OpenAL) pause the whole device; elsewhere the playing
  // sources are paused one by one and resumed together.
  using DevicePause = void (*)(ALCdevice*);
  const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
  // Where the extension or its function is not there, control falls through to pausing source by
  // source.
  if (alcIsExtensionPresent(al_->device, "ALC_SOFT_pause_device")) {
    // The address comes as a data pointer; a copy of its bits turns it into the function's.
    void* address = alcGetProcAddress(al_->device, name);
    static_assert(sizeof(address) == sizeof(DevicePause));
    DevicePause call = nullptr;
    std::memcpy(&call, &address, sizeof call);
    if (call) {
      call(al_->device);
      return;
    }
  }
  if (paused) {
    pausedByOutput_.clear();
    for (auto& [voice, source] : sources_) {
      ALint state = 0;
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) {
        alSourcePause(source);
        // Only sources that were playing are noted, so a voice the game had paused itself stays
        // paused when the output resumes.
        pausedByOutput_.push_back(source);
      }
    }
  } else {
    for (unsigned source : pausedByOutput_) alSourcePlay(source);
    pausedByOutput_.clear();
  }
}

}  // namespace engine
