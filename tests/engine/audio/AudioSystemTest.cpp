#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/runtime/Application.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

using AudioSystemTest = EngineFixture;

TEST_F(AudioSystemTest, HeadlessUsesTheRecordingBackendQuietly) {
  AudioSystem::Init(true);
  EXPECT_FALSE(AudioSystem::UsesDevice());
  ASSERT_NE(AudioSystem::Null(), nullptr);
  EXPECT_TRUE(infos.empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(AudioSystemTest, DesktopWithoutSoundDeviceFallsBackWithOneOrdinaryLine) {
  // A driver that is not there: the open fails, as on a machine with no card.
  setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
  AudioSystem::Init(false);
  EXPECT_FALSE(AudioSystem::UsesDevice());
  EXPECT_NE(AudioSystem::Null(), nullptr);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0], "Sound is off: no sound device");
  EXPECT_TRUE(errors.empty());
  // And sound calls go on without harm.
  auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  source->PlayOneShot(AudioClip::Create("a", 22050, std::vector<int16_t>(100, 0)), 1.0f);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSystemTest, DevicePlaysPausesAndStops) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioSystem::Init(false);
  ASSERT_TRUE(AudioSystem::UsesDevice());
  EXPECT_EQ(AudioSystem::Null(), nullptr);
  auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  source->SetLoop(true);
  source->SetPitch(1.5f);
  source->PlayOneShot(AudioClip::Create("a", 22050, std::vector<int16_t>(22050, 1000)), 0.5f);
  EXPECT_TRUE(source->isPlaying());
  source->Pause();
  EXPECT_TRUE(source->isPaused());
  float at = source->time();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(source->time(), at);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(source->isPaused());
  AudioSystem::Shutdown();
  // The old voice is gone with the device; the source is simply silent.
  EXPECT_EQ(source->voice(), 0);
  EXPECT_FALSE(source->isPlaying());
}

// A paused application is silent and its sounds go on where they stopped, on either output.
TEST_F(AudioSystemTest, ThePausedApplicationsSoundStandsStill) {
  for (bool device : {false, true}) {
    SCOPED_TRACE(device ? "device" : "null");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem::Init(!device);
    ASSERT_EQ(AudioSystem::UsesDevice(), device);
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->PlayOneShot(AudioClip::Create("one second", 22050, std::vector<int16_t>(22050, 1000)), 1.0f);
    Frame(6);
    Application::SetPaused(true);
    float at = source->time();
    Frame(120);  // two seconds: longer than the clip
    if (device) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(source->isPlaying()) << "not over under the pause";
    EXPECT_NEAR(source->time(), at, 1e-3);
    Application::SetPaused(false);
    EXPECT_TRUE(source->isPlaying());
    AudioSystem::Shutdown();
  }
}
