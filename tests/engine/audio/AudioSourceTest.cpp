/*
 * Tests the playback state of an AudioSource against the null backend, where sound time moves on
 * with engine frames and not with the wall clock. The fixture makes one source, and the tests
 * start generated clips on it, run frames through Seconds and then look at the playing flag, the
 * position and the backend's record. Pausing and stopping are also checked through the events they
 * leave in the trace.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Trace.h"
#include "engine/runtime/World.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {
// The sample count is cut to a whole number: 0.5 s gives 11025 samples.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
  return AudioClip::Create(name, 22050, std::vector<int16_t>(static_cast<size_t>(seconds * 22050), 500));
}

class AudioSourceTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AudioSystem::Init(true);
    Trace::OpenMemory();
    source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  }
  NullAudioBackend& null() { return *AudioSystem::Null(); }
  // Sixty frames make a second. Adding 0.5 rounds to the nearest frame, so that 0.45 s is 27
  // frames even if the product falls just below 27.
  void Seconds(double s) { Frame(static_cast<int>(s * 60.0 + 0.5)); }

  AudioSource* source = nullptr;
};
}  // namespace

TEST_F(AudioSourceTest, ClipDescribesItself) {
  auto clip = AudioClip::Create("beep", 11025, std::vector<int16_t>(5512, 0));
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_EQ(clip->frequency(), 11025);
  EXPECT_EQ(clip->samples(), 5512);
  // 5512 samples at 11025 per second fall just short of half a second.
  EXPECT_NEAR(clip->length(), 0.49995f, 1e-5f);
}

TEST_F(AudioSourceTest, OneShotEndsAfterItsLengthAndPitchShortensIt) {
  source->PlayOneShot(Clip("a", 1.0f), 1.0f);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.9);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.2);
  EXPECT_FALSE(source->isPlaying());

  source->SetPitch(2.0f);
  source->PlayOneShot(Clip("b", 1.0f), 1.0f);
  Seconds(0.45);
  EXPECT_TRUE(source->isPlaying());
  // The position counts seconds of the clip, not of play: 0.45 s at pitch 2 is 0.9 s into it.
  EXPECT_NEAR(source->time(), 0.9f, 0.02f);
  Seconds(0.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipRepeatsUntilStoppedOrReplaced) {
  source->SetLoop(true);
  source->PlayOneShot(Clip("loop", 1.0f), 1.0f);
  Seconds(3.5);
  EXPECT_TRUE(source->isPlaying());
  // Three full rounds of the one-second clip and half of the fourth.
  EXPECT_NEAR(source->time(), 0.5f, 0.02f);

  // A new start replaces it; with the flag off the new clip plays once.
  source->SetLoop(false);
  source->PlayOneShot(Clip("once", 0.5f), 1.0f);
  EXPECT_EQ(null().ClipName(source->voice()), "once");
  Seconds(0.6);
  EXPECT_FALSE(source->isPlaying());

  source->SetLoop(true);
  source->PlayOneShot(Clip("loop", 1.0f), 1.0f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
  source->PlayOneShot(Clip("a", 2.0f), 1.0f);
  Seconds(0.5);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  Seconds(5.0);
  // The five seconds under pause add nothing to the position.
  EXPECT_NEAR(source->time(), 0.5f, 0.02f);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Seconds(1.0);
  EXPECT_NEAR(source->time(), 1.5f, 0.02f);

  // UnPause of a stopped source starts nothing.
  source->Stop();
  source->UnPause();
  EXPECT_FALSE(source->isPlaying());

  auto lines = Trace::Lines();
  std::vector<std::string> events;
  for (const auto& l : lines) {
    // Only sound events are kept, cut from "ev" onwards so that the fields before it do not matter
    // to the comparison.
    if (l.find("\"ev\":\"sound_") != std::string::npos) events.push_back(l.substr(l.find("\"ev\"")));
  }
  // PlayOneShot writes no event of this kind, so only the four calls after it count.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], "\"ev\":\"sound_pause\",\"source\":\"Speaker\"}");
  EXPECT_EQ(events[1], "\"ev\":\"sound_unpause\",\"source\":\"Speaker\"}");
  EXPECT_EQ(events[2], "\"ev\":\"sound_stop\",\"source\":\"Speaker\"}");
  // An UnPause that starts nothing is still traced.
  EXPECT_EQ(events[3], "\"ev\":\"sound_unpause\",\"source\":\"Speaker\"}");
}

TEST_F(AudioSourceTest, DestroyingTheComponentStopsItsSound) {
  GameObject* go = &source->gameObject();
  source->SetLoop(true);
  source->PlayOneShot(Clip("hum", 1.0f), 1.0f);
  // The id is saved first, because the source cannot be asked once it is destroyed.
  int voice = source->voice();
  ASSERT_NE(voice, 0);
  Destroy(go);
  Frame();
  ASSERT_FALSE(null().calls().empty());
  EXPECT_EQ(null().calls().back().op, "destroy");
  EXPECT_EQ(null().calls().back().voice, voice);
  // A voice that no longer exists reads as stopped.
  EXPECT_EQ(null().State(voice), VoiceState::Stopped);
}
