// Plays the game's sounds through the desktop's mixer and listens to what it puts out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "game/audio/Sound.h"
#include "game/audio/SoundSetup.h"
#include "tests/engine/EngineFixture.h"
#include "tests/game/audio/SignalProbe.h"

using namespace engine;
using namespace SignalProbe;

namespace {
class SoundRecordingTest : public EngineFixture {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineFixture::SetUp();
  }
  void TearDown() override {
    AudioSystem::Shutdown();
    EngineFixture::TearDown();
  }
};
}  // namespace

TEST_F(SoundRecordingTest, OutputHoldsPlayedSoundPitchShiftAndSilences) {
  GameObject* manager = GameObject::Create("GameManager");
  Sound* sound = SoundSetup::AddTo(*manager);
  AudioSystem::Init(false);
  ASSERT_TRUE(AudioSystem::UsesDevice()) << "the dummy device did not open";
  auto* device = dynamic_cast<SdlAudioBackend*>(&AudioSystem::Backend());
  ASSERT_NE(device, nullptr);
  // The device stops pulling; the test pulls the mix itself, to the sample where each step falls.
  device->SetOutputPaused(true);
  const int rate = device->rate();
  const int channels = device->channels();
  std::vector<float> samples;  // the first channel
  std::vector<float> buffer;
  auto at = [&](double s) {
    size_t until = static_cast<size_t>(s * rate);
    if (until <= samples.size()) return;
    int frames = static_cast<int>(until - samples.size());
    buffer.assign(static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
    device->Render(buffer.data(), frames);
    for (int f = 0; f < frames; ++f) samples.push_back(buffer[static_cast<size_t>(f) * static_cast<size_t>(channels)]);
  };

  sound->PlayPlayable(PlayableId::AMBGameSound, nullptr, 1.0f);  // starts on a kick
  at(0.6);
  sound->PauseAmbienceSound();
  at(1.1);
  sound->UnpauseAmbienceSound();
  sound->ChangeMainAmbienceVolume(-80.0f);  // plays on, unheard
  at(1.6);
  sound->PlayPlayable(PlayableId::SFXSuckWeener, nullptr, 1.0f);
  at(2.2);
  sound->PlayPlayable(PlayableId::SFXSuckWeener, nullptr, 1.8f);
  at(2.7);
  sound->ChangeMainAmbienceVolume(0.0f);  // it was playing all along
  at(3.2);
  sound->StopAmbienceSound();
  sound->ChangeMainSfxVolume(-80.0f);
  sound->PlayPlayable(PlayableId::SFXExplosion, nullptr, 1.0f);
  at(3.7);

  // Line the schedule up with the output: the first sound is the ambience's opening kick.
  size_t onset = 0;
  while (onset < samples.size() && std::fabs(samples[onset]) < 0.003f) ++onset;
  ASSERT_LT(onset, static_cast<size_t>(0.3 * rate)) << "no sound where the ambience started";
  const double start = static_cast<double>(onset) / rate;
  auto part = [&](double from, double to) { return Slice(samples, rate, start + from, start + to); };

  EXPECT_GT(Rms(part(0.05, 0.5)), 0.01) << "ambience";
  EXPECT_LT(Rms(part(0.75, 1.0)), 1e-4) << "paused ambience";
  EXPECT_LT(Rms(part(1.25, 1.5)), 1e-4) << "ambience at -80 dB";
  EXPECT_GT(Rms(part(1.62, 1.8)), 0.01) << "pickup";
  double normal = DominantFrequency(part(1.55, 2.15), rate, 500, 8000);
  double high = DominantFrequency(part(2.15, 2.65), rate, 500, 8000);
  EXPECT_NEAR(normal, 1975.5, 20.0);
  EXPECT_NEAR(high / normal, 1.8, 0.03) << normal << " Hz, then " << high << " Hz";
  EXPECT_GT(Rms(part(2.85, 3.15)), 0.01) << "ambience back at 0 dB";
  EXPECT_LT(Rms(part(3.35, 3.65)), 1e-4) << "effects at -80 dB";
}
