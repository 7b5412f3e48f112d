/*
 * Tests how mixer volumes given in decibels become the linear gain of a playing voice. The fixture
 * routes one source through an "Sfx" group of a new mixer and plays into the null backend, so a
 * test can set a parameter by its exposed name and read the gain back from the voice. Volume
 * changes are also read from the in-memory trace, and the last test covers who keeps the mixer
 * alive.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Trace.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

TEST(AudioMixerGain, DecibelsToGain) {
  // Gain is 10^(dB/20), so -20 dB gives 0.1. From -80 dB down the result is exactly 0 instead of
  // the formula's 0.0001, and NaN counts as silence too.
  struct Case {
    float db, gain;
  } cases[] = {{0.0f, 1.0f},    {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-40.0f, 0.01f}, {-79.9f, 1.0116e-4f},
               {-80.0f, 0.0f},  {-80.01f, 0.0f},  {-200.0f, 0.0f}, {6.0206f, 2.0f}, {NAN, 0.0f}};
  for (const Case& c : cases) {
    // The relative part allows 0.1 percent; for an expected 0 only 1e-9 is left, so an uncut
    // 0.0001 at -80 dB would fail.
    EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, c.gain * 1e-3f + 1e-9f) << c.db << " dB";
  }
}

class AudioMixerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AudioSystem::Init(true);
    Trace::OpenMemory();
    mixer = AudioMixer::Create("Mixer");
    sfx = mixer->AddGroup("Sfx");
    mixer->ExposeVolume("Sfx", *sfx);
    auto* go = GameObject::Create("Speaker");
    source = go->AddComponent<AudioSource>();
    source->SetOutputAudioMixerGroup(sfx);
    clip = AudioClip::Create("tone", 22050, std::vector<int16_t>(22050, 1000));
  }
  NullAudioBackend& null() { return *AudioSystem::Null(); }

  std::shared_ptr<AudioMixer> mixer;
  std::shared_ptr<AudioMixerGroup> sfx;
  AudioSource* source = nullptr;
  std::shared_ptr<AudioClip> clip;
};

TEST_F(AudioMixerTest, ExposedParameterSetsTheGainOfPlayingSourcesAndTraces) {
  source->PlayOneShot(clip, 0.5f);
  EXPECT_FLOAT_EQ(null().Gain(source->voice()), 0.5f);

  EXPECT_TRUE(mixer->SetFloat("Sfx", -20.0f));
  // The one-shot's own scale stays in the product: 0.5 * 0.1 = 0.05.
  EXPECT_NEAR(null().Gain(source->voice()), 0.05f, 1e-6f);
  float db = 0.0f;
  EXPECT_TRUE(mixer->GetFloat("Sfx", db));
  EXPECT_EQ(db, -20.0f);

  EXPECT_TRUE(mixer->SetFloat("Sfx", -80.0f));
  EXPECT_EQ(null().Gain(source->voice()), 0.0f);
  // Back up from silence: nothing was lost on the way down.
  EXPECT_TRUE(mixer->SetFloat("Sfx", 0.0f));
  EXPECT_FLOAT_EQ(null().Gain(source->voice()), 0.5f);

  auto lines = Trace::Lines();
  // One line for each SetFloat; creating the mixer and starting the sound add none.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"ev\":\"mixer\",\"param\":\"Sfx\",\"db\":-20"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"db\":-80"), std::string::npos) << lines[1];
}

TEST_F(AudioMixerTest, GroupsMultiplyDownTheTree) {
  auto master = mixer->master();
  mixer->ExposeVolume("Master", *master);
  mixer->SetFloat("Master", -6.0206f);
  mixer->SetFloat("Sfx", -6.0206f);
  source->PlayOneShot(clip, 1.0f);
  // Each group halves the signal, so 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(source->EffectiveGain(), 0.25f, 1e-4f);
  EXPECT_NEAR(null().Gain(source->voice()), 0.25f, 1e-4f);
}

TEST_F(AudioMixerTest, UnknownParameterIsRefusedWithAnErrorLine) {
  Trace::ClearLines();
  EXPECT_FALSE(mixer->SetFloat("Music", -10.0f));
  float db = 42.0f;
  EXPECT_FALSE(mixer->GetFloat("Music", db));
  // A failed GetFloat leaves the caller's variable as it was.
  EXPECT_EQ(db, 42.0f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Exposed name does not exist: Music");
  for (const auto& line : Trace::Lines()) EXPECT_EQ(line.find("\"ev\":\"mixer\""), std::string::npos) << line;
}

TEST_F(AudioMixerTest, GroupHandleKeepsTheMixerAlive) {
  std::weak_ptr<AudioMixer> weak = mixer;
  // With both of the test's own handles dropped, the source's group is the last thing that can
  // hold the mixer.
  mixer.reset();
  sfx.reset();
  ASSERT_FALSE(weak.expired());  // the source still holds its group
  EXPECT_EQ(source->outputAudioMixerGroup()->audioMixer().name(), "Mixer");
  source->SetOutputAudioMixerGroup(nullptr);
  EXPECT_TRUE(weak.expired());
}
