#include "engine/audio/AudioSystem.h"

#include <memory>
#include <string>

#include "engine/audio/NullAudioBackend.h"
#ifdef __EMSCRIPTEN__
#include "engine/audio/OpenALAudioBackend.h"
#else
#include "engine/audio/SdlAudioBackend.h"
#endif
#include "engine/base/Log.h"
#include "engine/runtime/Application.h"

namespace engine {
namespace {
struct State {
  std::unique_ptr<AudioBackend> backend;
  NullAudioBackend* null = nullptr;
  bool device = false;
  uint32_t generation = 1;
};
// Never destroyed: clips held by statics may go after everything else at exit.
State& S() {
  static State* state = new State();
  return *state;
}

void UseNull() {
  auto null = std::make_unique<NullAudioBackend>();
  S().null = null.get();
  S().device = false;
  S().backend = std::move(null);
}
}  // namespace

void AudioSystem::Init(bool headless) {
  Shutdown();
  // A paused application is silent, as a phone pauses an app's sound with the app.
  static bool following = false;
  if (!following) {
    following = true;
    Application::AddPauseListener([](bool paused) {
      if (S().backend) S().backend->SetOutputPaused(paused);
    });
  }
  if (!headless) {
    // The first open decides: the fallback is our own null backend, not another driver.
    std::string why;
#ifdef __EMSCRIPTEN__
    auto output = OpenALAudioBackend::Open(why);
#else
    auto output = SdlAudioBackend::Open(why);
#endif
    if (output) {
      S().backend = std::move(output);
      S().null = nullptr;
      S().device = true;
      return;
    }
    Log::Info("Sound is off: " + why);
  }
  UseNull();
}

void AudioSystem::Shutdown() {
  if (!S().backend) return;
  S().backend.reset();
  S().null = nullptr;
  S().device = false;
  ++S().generation;
}

AudioBackend& AudioSystem::Backend() {
  if (!S().backend) UseNull();
  return *S().backend;
}

NullAudioBackend* AudioSystem::Null() {
  Backend();
  return S().null;
}

bool AudioSystem::UsesDevice() { return S().device; }

uint32_t AudioSystem::generation() { return S().generation; }

void AudioSystem::ReleaseClip(uint64_t clipId) {
  if (S().backend) S().backend->ReleaseClip(clipId);
}

}  // namespace engine
