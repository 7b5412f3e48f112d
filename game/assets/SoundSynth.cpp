/*
 * Supplies the parts of the synthesizer that need not be inline: wave tables, a slow sine, filter
 * tuning, note pitch and conversion to 16-bit samples. The tables are built together on the first
 * call to Table or Sine and then shared, so the pointers handed out stay valid until the program
 * ends.
 */
#include "game/assets/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace SoundSynth {
namespace {
constexpr int kTableSize = 1 << kTableBits;
constexpr double kTwoPi = 6.283185307179586;

using WaveTable = std::array<float, kTableSize + 1>;

WaveTable Make(const std::vector<float>& harmonics) {
  WaveTable t{};
  float peak = 0.0f;
  // The extra last entry repeats the start of the cycle, so Read can interpolate from index 2047
  // to 2048 without wrapping.
  for (int i = 0; i <= kTableSize; ++i) {
    double x = static_cast<double>(i) / kTableSize;
    double v = 0.0;
    for (std::size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(kTwoPi * static_cast<double>(h + 1) * x);
    t[static_cast<std::size_t>(i)] = static_cast<float>(v);
    peak = std::max(peak, std::fabs(static_cast<float>(v)));
  }
  for (float& v : t) v /= peak;
  return t;
}

struct Tables {
  WaveTable sine = Make({1.0f});
  WaveTable soft = Make({1.0f, 0.25f, 0.08f});
  WaveTable saw = Make({1.0f, 1.0f / 2, 1.0f / 3, 1.0f / 4, 1.0f / 5, 1.0f / 6, 1.0f / 7, 1.0f / 8});
  WaveTable square = Make({1.0f, 0.0f, 1.0f / 3, 0.0f, 1.0f / 5, 0.0f, 1.0f / 7});
};
const Tables& All() {
  static const Tables tables;
  return tables;
}
}  // namespace

const float* Table(Wave wave) {
  const Tables& t = All();
  switch (wave) {
    case Wave::Sine: return t.sine.data();
    case Wave::Soft: return t.soft.data();
    case Wave::Saw: return t.saw.data();
    case Wave::Square: return t.square.data();
  }
  return t.sine.data();
}

float Sine(double turns) {
  // Going through int64_t lets negative turns wrap: -0.25 becomes phase 0xC0000000, three quarters
  // of a turn, which reads -1.
  return Read(All().sine.data(), static_cast<Phase>(static_cast<int64_t>(turns * 4294967296.0)));
}

void Svf::Set(float cutoffHz, float q) {
  // Caps the cutoff at 4410 Hz, which keeps f_ below about 1.18; a higher coefficient could make
  // the filter unstable.
  float c = std::min(cutoffHz, kRate * 0.2f);
  f_ = 2.0f * std::sin(3.14159265f * c / kRate);
  damp_ = 1.0f / std::max(q, 0.5f);
}

Buffer::Buffer(float seconds, bool circular)
    : data_(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f), circular_(circular) {}

std::vector<int16_t> Buffer::ToPcm(float peak) const {
  float top = 0.0f;
  for (float v : data_) top = std::max(top, std::fabs(v));
  // A silent or empty buffer has no peak to divide by, so it stays at zero.
  float scale = top > 0.0f ? peak * 32767.0f / top : 0.0f;
  std::vector<int16_t> out(data_.size());
  for (std::size_t i = 0; i < data_.size(); ++i) {
    float v = std::clamp(data_[i] * scale, -32767.0f, 32767.0f);
    // The cast truncates toward zero, so half a step is added away from zero to round.
    out[i] = static_cast<int16_t>(v + (v >= 0.0f ? 0.5f : -0.5f));
  }
  return out;
}

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

}  // namespace SoundSynth
