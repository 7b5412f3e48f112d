#pragma once
// Chooses the sound output once per launch: SDL's audio device with our own mixer on the
// desktop, OpenAL in the browser, the recording null backend in headless runs and where there is
// no sound device.
#include <cstdint>

namespace engine {

class AudioBackend;
class NullAudioBackend;

class AudioSystem {
 public:
  // Call once, before the first sound. Headless never opens a device. Calling again replaces the
  // backend; sources then start over on the new one.
  static void Init(bool headless);
  // Closes the device (a recording device finishes its file here).
  static void Shutdown();

  // The backend in use; the null backend when Init was never called.
  static AudioBackend& Backend();
  // The null backend when it is the one in use, else null.
  static NullAudioBackend* Null();
  // A real output (not the null backend) is in use.
  static bool UsesDevice();
  // Grows at every Init and Shutdown: voices of an older backend are gone.
  static uint32_t generation();

  static void ReleaseClip(uint64_t clipId);
};

}  // namespace engine
