// The desktop's mixer, pulled by hand with its device paused.
#include "engine/audio/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"

using namespace engine;

namespace {
// Opens the backend on SDL's dummy driver, so no sound card is needed. The output stays paused
// because SDL would otherwise pull samples by itself between two calls, and the positions and
// values expected here would no longer be exact.
class SdlAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before Open, since SDL reads the variable when its audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    device = SdlAudioBackend::Open(why);
    ASSERT_NE(device, nullptr) << why;
    device->SetOutputPaused(true);
  }
  // The first channel of the next frames.
  std::vector<float> Pull(int frames) {
    // Render fills whole frames with the channels interleaved, so frame f begins at f * channels.
    std::vector<float> out(static_cast<size_t>(frames * device->channels()));
    device->Render(out.data(), frames);
    std::vector<float> first;
    for (int f = 0; f < frames; ++f) first.push_back(out[static_cast<size_t>(f * device->channels())]);
    return first;
  }
  std::unique_ptr<SdlAudioBackend> device;
};

// A ramp at the device's own rate: sample i is i.
std::shared_ptr<AudioClip> Ramp(int rate, int count) {
  std::vector<int16_t> s(static_cast<size_t>(count));
  // The value tells which sample was read. Counts up to 32768 fit into 16 bits without wrapping.
  for (int i = 0; i < count; ++i) s[static_cast<size_t>(i)] = static_cast<int16_t>(i);
  return AudioClip::Create("ramp", rate, std::move(s));
}
}  // namespace

TEST_F(SdlAudioBackendTest, PitchGainLoopAndTheEnd) {
  const int rate = device->rate();
  // With more than one channel, the first one carries the clip at this factor; a mono device gets
  // it unscaled.
  const float side = device->channels() == 1 ? 1.0f : 0.5957f;
  auto clip = Ramp(rate, 100);
  struct Case {
    const char* what;
    float pitch, gain;
    bool loop;
    int pulled;
    std::vector<float> expected;  // samples of the clip (times gain) at the first frames
    VoiceState after;
  };
  // The pitch is the step through the clip per output frame: at 2 the samples 0, 2, 4 are heard,
  // at 0.5 the values halfway between neighbours are interpolated. A gain above 1 is held at 1.
  // The clip has 100 samples, so 40 frames at pitch 2 reach only sample 80, while 120 frames at
  // pitch 1 run past the end.
  const Case cases[] = {
      {"as it is", 1.0f, 1.0f, false, 50, {0, 1, 2, 3}, VoiceState::Playing},
      {"half the gain", 1.0f, 0.5f, false, 50, {0, 0.5f, 1, 1.5f}, VoiceState::Playing},
      {"above full, at full", 1.0f, 2.0f, false, 50, {0, 1, 2, 3}, VoiceState::Playing},
      {"an octave up", 2.0f, 1.0f, false, 40, {0, 2, 4, 6}, VoiceState::Playing},
      {"a fifth down, between the samples", 0.5f, 1.0f, false, 40, {0, 0.5f, 1, 1.5f}, VoiceState::Playing},
      {"played out", 1.0f, 1.0f, false, 120, {0, 1, 2, 3}, VoiceState::Stopped},
      {"looped past its end", 1.0f, 1.0f, true, 120, {0, 1, 2, 3}, VoiceState::Playing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int voice = device->CreateVoice();
    device->Play(voice, *clip, c.loop, c.pitch, c.gain);
    std::vector<float> got = Pull(c.pulled);
    // Dividing by 32768 brings 16-bit samples into the range -1 to 1.
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(got[i], c.expected[i] / 32768.0f * side, 1e-7f) << i;
    EXPECT_EQ(device->State(voice), c.after);
    if (c.after == VoiceState::Stopped) {
      EXPECT_EQ(got.back(), 0.0f) << "silent once played out";
      EXPECT_EQ(device->Position(voice), 0.0f);
    }
    if (c.loop) {
      EXPECT_NEAR(got[100], 0.0f, 1e-7f) << "back at the start";
      // 120 frames less one round of 100 leave the voice 20 frames into the clip.
      EXPECT_NEAR(device->Position(voice), 20.0f / static_cast<float>(rate), 1e-6f);
    }
    // Without this a voice still playing would add its sound to the next case.
    device->DestroyVoice(voice);
  }
}

TEST_F(SdlAudioBackendTest, PausedVoiceStandsStillAndVoicesAddUp) {
  const float unit = (device->channels() == 1 ? 1.0f : 0.5957f) / 32768.0f;
  auto clip = Ramp(device->rate(), 1000);
  int a = device->CreateVoice(), b = device->CreateVoice();
  device->Play(a, *clip, false, 1.0f, 1.0f);
  device->Play(b, *clip, false, 1.0f, 1.0f);
  // Both voices are at sample 5 in frame 5, which makes 10.
  EXPECT_NEAR(Pull(10)[5], 10.0f * unit, 1e-7f) << "two voices add up";
  device->Pause(b);
  EXPECT_EQ(device->State(b), VoiceState::Paused);
  float at = device->Position(b);
  // Voice a has played ten frames and is at sample 10, and nothing is added to it.
  EXPECT_NEAR(Pull(10)[0], 10.0f * unit, 1e-7f) << "the paused one is not heard";
  EXPECT_EQ(device->Position(b), at) << "and does not move";
  device->Resume(b);
  EXPECT_EQ(device->State(b), VoiceState::Playing);
  // Voice a is now at sample 20 and b still at 10, so the sum is 30.
  EXPECT_NEAR(Pull(1)[0], 30.0f * unit, 1e-7f) << "it goes on where it stopped";
  device->Stop(a);
  EXPECT_EQ(device->State(a), VoiceState::Stopped);
  device->Resume(a);
  EXPECT_EQ(device->State(a), VoiceState::Stopped) << "a stopped voice is not resumed";
}

TEST_F(SdlAudioBackendTest, AReleasedClipFallsSilentAndUnknownVoicesAreHarmless) {
  auto clip = Ramp(device->rate(), 1000);
  int voice = device->CreateVoice();
  device->Play(voice, *clip, true, 1.0f, 1.0f);
  Pull(10);
  // The voice loops, so it could not have ended by itself: the silence below comes from the
  // release.
  device->ReleaseClip(clip->id());
  EXPECT_EQ(device->State(voice), VoiceState::Stopped);
  for (float s : Pull(10)) EXPECT_EQ(s, 0.0f);
  // Calls on a voice that is not there do nothing.
  device->Play(999, *clip, false, 1.0f, 1.0f);
  device->SetGain(999, 0.5f);
  EXPECT_EQ(device->State(999), VoiceState::Stopped);
  EXPECT_EQ(device->Position(999), 0.0f);
  // And the clip plays again, its samples taken anew.
  device->Play(voice, *clip, false, 1.0f, 1.0f);
  EXPECT_EQ(device->State(voice), VoiceState::Playing);
}
