// Plays the game's sounds through OpenAL Soft's wave writer and listens to the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "game/audio/Sound.h"
#include "game/audio/SoundSetup.h"
#include "tests/engine/EngineFixture.h"
#include "tests/game/audio/SignalProbe.h"

using namespace engine;
using namespace SignalProbe;

namespace {
constexpr int kDeviceRate = 44100;

struct Wave {
  int rate = 0, channels = 0, bits = 0;
  std::vector<float> samples;
};

// Reads a PCM WAV file chunk by chunk.
bool ReadWave(const std::string& path, Wave& out) {
  std::ifstream f(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return false;
  }
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  auto u16 = [&](size_t at) {
    uint16_t v;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
  };
  size_t at = 12;
  bool haveData = false;
  while (at + 8 <= bytes.size()) {
    uint32_t size = u32(at + 4);
    size_t body = at + 8;
    size_t end = std::min(bytes.size(), body + size);
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
      out.channels = u16(body + 2);
      out.rate = static_cast<int>(u32(body + 4));
      out.bits = u16(body + 14);
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && out.bits == 16 && out.channels > 0) {
      size_t frame = 2u * static_cast<size_t>(out.channels);
      for (size_t p = body; p + frame <= end; p += frame) {
        int16_t v;
        std::memcpy(&v, bytes.data() + p, 2);  // the first channel
        out.samples.push_back(v / 32768.0f);
      }
      haveData = true;
    }
    at = body + size + (size & 1u);
  }
  return haveData;
}

class SoundRecordingTest : public EngineFixture {
 protected:
  void SetUp() override {
    std::string stem = ::testing::TempDir() + "ufocat_sound_" + std::to_string(getpid());
    wavPath = stem + ".wav";
    confPath = stem + ".conf";
    std::ofstream conf(confPath);
    conf << "[general]\ndrivers=wave\nsample-type=int16\nchannels=mono\nfrequency=" << kDeviceRate
         << "\n[wave]\nfile=" << wavPath << "\n";
    conf.close();
    // Before the first alc call: OpenAL Soft reads its configuration once.
    setenv("ALSOFT_CONF", confPath.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    EngineFixture::SetUp();
  }
  void TearDown() override {
    AudioSystem::Shutdown();
    EngineFixture::TearDown();
    std::remove(wavPath.c_str());
    std::remove(confPath.c_str());
  }

  std::string wavPath, confPath;
};
}  // namespace

TEST_F(SoundRecordingTest, FileHoldsPlayedSoundPitchShiftAndSilences) {
  GameObject* manager = GameObject::Create("GameManager");
  Sound* sound = SoundSetup::AddTo(*manager);
  // Clips are made the first time they play; made before the device starts recording, that
  // time does not shift the schedule.
  for (const Playable& p : sound->Playables()) p.AudioClip->data();
  AudioSystem::Init(false);
  ASSERT_TRUE(AudioSystem::UsesOpenAL()) << "the wave writer did not open";

  // The device mixes in real time: each step waits for its moment on the steady clock.
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  auto at = [&](double s) { std::this_thread::sleep_until(t0 + std::chrono::duration<double>(s)); };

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
  AudioSystem::Shutdown();  // the header is written here

  Wave wave;
  ASSERT_TRUE(ReadWave(wavPath, wave));
  ASSERT_EQ(wave.rate, kDeviceRate);
  ASSERT_GT(wave.samples.size(), static_cast<size_t>(3.5 * kDeviceRate));

  // Line the schedule up with the file: the first sound is the ambience's opening kick.
  size_t onset = 0;
  while (onset < wave.samples.size() && std::fabs(wave.samples[onset]) < 0.003f) ++onset;
  ASSERT_LT(onset, static_cast<size_t>(0.3 * kDeviceRate)) << "no sound where the ambience started";
  const double start = static_cast<double>(onset) / kDeviceRate;
  auto part = [&](double from, double to) { return Slice(wave.samples, kDeviceRate, start + from, start + to); };

  EXPECT_GT(Rms(part(0.05, 0.5)), 0.01) << "ambience";
  EXPECT_LT(Rms(part(0.75, 1.0)), 1e-4) << "paused ambience";
  EXPECT_LT(Rms(part(1.25, 1.5)), 1e-4) << "ambience at -80 dB";
  EXPECT_GT(Rms(part(1.62, 1.8)), 0.01) << "pickup";
  double normal = DominantFrequency(part(1.55, 2.15), kDeviceRate, 500, 8000);
  double high = DominantFrequency(part(2.15, 2.65), kDeviceRate, 500, 8000);
  EXPECT_NEAR(normal, 1975.5, 20.0);
  EXPECT_NEAR(high / normal, 1.8, 0.03) << normal << " Hz, then " << high << " Hz";
  EXPECT_GT(Rms(part(2.85, 3.15)), 0.01) << "ambience back at 0 dB";
  EXPECT_LT(Rms(part(3.35, 3.65)), 1e-4) << "effects at -80 dB";
}
