#include <gtest/gtest.h>

#include <cmath>

#include "game/assets/SoundClips.h"
#include "tests/game/audio/SignalProbe.h"

using namespace SignalProbe;

namespace {
constexpr int kRate = 22050;

struct Measured {
  std::vector<float> s;
  double at(double from, double to) const { return Rms(Slice(s, kRate, from, to)); }
  double pitch(double from, double to, double lo = 80, double hi = 1200) const {
    return Pitch(Slice(s, kRate, from, to), kRate, lo, hi);
  }
  double dominant(double from, double to) const { return DominantFrequency(Slice(s, kRate, from, to), kRate, 100, 5000); }
};

Measured Measure(const SoundClips::Clip& clip) { return {ToFloat(clip->data())}; }
}  // namespace

TEST(SoundClips, EveryClipIsMonoAtTheGameRateAudibleAndUnclipped) {
  auto all = SoundClips::Synthesize();
  struct Case {
    SoundClips::Clip clip;
    const char* name;
    float minLength, maxLength;
    bool loops;
  } cases[] = {
      {all.countDown, "CountDown", 0.08f, 0.4f, false},        {all.explosion, "Explosion", 0.8f, 3.0f, false},
      {all.mainMenuAmbience, "MainMenuAmbience", 8.0f, 60.0f, true}, {all.gameAmbience, "GameAmbience", 8.0f, 60.0f, true},
      {all.ufoFly, "UfoFly", 0.8f, 3.0f, false},               {all.miau, "Miau", 0.3f, 1.5f, false},
      {all.ohNo, "OhNo", 0.6f, 2.0f, false},                   {all.suckWeener, "SuckWeener", 0.1f, 0.8f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.clip);
    EXPECT_EQ(c.clip->name(), c.name);
    EXPECT_EQ(c.clip->frequency(), kRate);
    EXPECT_GE(c.clip->length(), c.minLength);
    EXPECT_LE(c.clip->length(), c.maxLength);
    Measured m = Measure(c.clip);
    EXPECT_GT(Rms(m.s), 0.05);
    float peak = 0.0f;
    for (float v : m.s) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 0.95f);
    if (!c.loops) {
      // No click at either end: the first and last 2 ms are near silent.
      EXPECT_LT(std::fabs(m.s.front()), 0.02f);
      EXPECT_LT(m.at(c.clip->length() - 0.002, c.clip->length()), 0.02);
    }
  }
}

TEST(SoundClips, AmbiencesJoinSeamlesslyAndTheGameOneIsLivelier) {
  auto all = SoundClips::Synthesize();
  double swing[2] = {};
  int k = 0;
  for (const auto& clip : {all.mainMenuAmbience, all.gameAmbience}) {
    SCOPED_TRACE(clip->name());
    Measured m = Measure(clip);
    size_t n = m.s.size();
    // The step across the join is no bigger than steps inside the clip.
    float biggestStep = 0.0f;
    for (size_t i = 1; i < n; ++i) biggestStep = std::max(biggestStep, std::fabs(m.s[i] - m.s[i - 1]));
    EXPECT_LE(std::fabs(m.s[0] - m.s[n - 1]), biggestStep);
    // And the sound does not fade out towards the join: the last and first half seconds carry as
    // much as the clip does on average.
    double overall = Rms(m.s);
    EXPECT_GT(m.at(clip->length() - 0.5, clip->length()), 0.5 * overall);
    EXPECT_GT(m.at(0.0, 0.5), 0.5 * overall);
    // Liveliness: how much the level swings from one 20 ms window to the next.
    std::vector<double> windows;
    for (double t = 0.0; t + 0.02 <= clip->length(); t += 0.02) windows.push_back(m.at(t, t + 0.02));
    double mean = 0.0, var = 0.0;
    for (double w : windows) mean += w;
    mean /= static_cast<double>(windows.size());
    for (double w : windows) var += (w - mean) * (w - mean);
    swing[k++] = std::sqrt(var / static_cast<double>(windows.size())) / mean;
  }
  EXPECT_GT(swing[1], 2.0 * swing[0]) << "menu " << swing[0] << ", game " << swing[1];
}

TEST(SoundClips, EachSoundHasItsOwnShape) {
  auto all = SoundClips::Synthesize();
  // The countdown beep is a clear A5.
  Measured beep = Measure(all.countDown);
  EXPECT_NEAR(beep.dominant(0.01, 0.12), 880.0, 10.0);
  // The pickup rings high, well above the beep.
  Measured pickup = Measure(all.suckWeener);
  EXPECT_NEAR(pickup.dominant(0.08, 0.3), 1975.5, 15.0);
  // The miau climbs and then sinks; the "oh no" falls far.
  Measured miau = Measure(all.miau);
  double miauStart = miau.pitch(0.08, 0.14), miauTop = miau.pitch(0.26, 0.34), miauEnd = miau.pitch(0.6, 0.7);
  EXPECT_GT(miauTop, 1.1 * miauStart) << miauStart << " " << miauTop;
  EXPECT_GT(miauTop, 1.2 * miauEnd) << miauTop << " " << miauEnd;
  EXPECT_GT(miauTop, 600.0);  // a cat, not a person
  Measured ohNo = Measure(all.ohNo);
  double ohStart = ohNo.pitch(0.1, 0.2), noEnd = ohNo.pitch(1.0, 1.15);
  EXPECT_LT(noEnd, 0.65 * ohStart) << ohStart << " " << noEnd;
  EXPECT_LT(ohStart, 400.0);
  // Two syllables: a dip between "oh" and "no".
  EXPECT_LT(ohNo.at(0.45, 0.52), 0.5 * ohNo.at(0.1, 0.3));
  // The explosion hits at once and dies away.
  Measured boom = Measure(all.explosion);
  EXPECT_GT(boom.at(0.0, 0.3), 3.0 * boom.at(1.2, 1.7));
  // The whoosh swells towards the moment the UFO passes and fades after.
  Measured whoosh = Measure(all.ufoFly);
  EXPECT_GT(whoosh.at(0.85, 1.1), 3.0 * whoosh.at(0.0, 0.3));
  EXPECT_GT(whoosh.at(0.85, 1.1), 2.0 * whoosh.at(1.45, 1.6));
}

TEST(SoundClips, LazyClipsKnowTheirLengthAtOnceAndAreMadeOnlyWhenAskedFor) {
  auto lazy = SoundClips::Lazy();
  auto made = SoundClips::Synthesize();
  const std::pair<SoundClips::Clip, SoundClips::Clip> pairs[] = {
      {lazy.countDown, made.countDown}, {lazy.explosion, made.explosion}, {lazy.mainMenuAmbience, made.mainMenuAmbience},
      {lazy.gameAmbience, made.gameAmbience}, {lazy.ufoFly, made.ufoFly}, {lazy.miau, made.miau},
      {lazy.ohNo, made.ohNo}, {lazy.suckWeener, made.suckWeener}};
  for (const auto& [l, m] : pairs) {
    SCOPED_TRACE(m->name());
    EXPECT_FALSE(l->made());
    EXPECT_EQ(l->name(), m->name());
    EXPECT_EQ(l->samples(), m->samples());
    EXPECT_FLOAT_EQ(l->length(), m->length());
  }
  // Asked for, a lazy clip holds exactly what the synthesis makes, once.
  EXPECT_EQ(lazy.miau->data(), made.miau->data());
  EXPECT_TRUE(lazy.miau->made());
  EXPECT_FALSE(lazy.ohNo->made());
  // Let go once a backend has its copy, it is made again the same when asked; a clip made from
  // samples keeps them.
  lazy.miau->Unload();
  EXPECT_FALSE(lazy.miau->made());
  EXPECT_EQ(lazy.miau->data(), made.miau->data());
  made.miau->Unload();
  EXPECT_TRUE(made.miau->made());
  EXPECT_EQ(made.miau->data().size(), static_cast<size_t>(made.miau->samples()));
}
