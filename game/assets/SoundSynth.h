#pragma once
// Small building blocks for the game's synthesized sounds: table oscillators on a 32-bit phase,
// noise, a state-variable filter, and a buffer that mixes events around its end so loops join
// seamlessly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace SoundSynth {

constexpr int kRate = 22050;
constexpr int kTableBits = 11;

// A phase in 1/2^32 turns: it wraps by itself, and harmonic h is simply phase * h.
using Phase = uint32_t;
inline Phase Step(float hz) {
  return static_cast<Phase>(static_cast<int64_t>(static_cast<double>(hz) * (4294967296.0 / kRate)));
}

// A sine, a soft tone, a saw or a square built from a few harmonics (none above 8).
enum class Wave { Sine, Soft, Saw, Square };
const float* Table(Wave wave);  // (1 << kTableBits) + 1 entries

inline float Read(const float* table, Phase p) {
  constexpr int shift = 32 - kTableBits;
  uint32_t i = p >> shift;
  float frac = static_cast<float>(p & ((1u << shift) - 1)) * (1.0f / static_cast<float>(1u << shift));
  return table[i] + (table[i + 1] - table[i]) * frac;
}
// sin(2*pi*turns), for slow control values.
float Sine(double turns);

// Deterministic white noise in [-1, 1].
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(static_cast<int32_t>(state_)) * (1.0f / 2147483648.0f);
  }

 private:
  uint32_t state_;
};

// Chamberlin state-variable filter: low, band and high outputs of one input.
class Svf {
 public:
  void Set(float cutoffHz, float q);
  void Process(float in) {
    low += f_ * band;
    high = in - low - damp_ * band;
    band += f_ * high;
  }
  float low = 0.0f, band = 0.0f, high = 0.0f;

 private:
  float f_ = 0.1f, damp_ = 1.0f;
};

// A mono buffer of floats that events are added to. A circular one wraps what runs past its
// end (or starts before 0) round to the other side; a plain one drops it.
class Buffer {
 public:
  Buffer(float seconds, bool circular);
  int size() const { return static_cast<int>(data_.size()); }
  bool circular() const { return circular_; }
  float* data() { return data_.data(); }
  float& operator[](int i) { return data_[static_cast<std::size_t>(i)]; }

  // Hands the samples from `start` to `start + count` to run(float* samples, int first, int m) as
  // stretches of memory: `first` is the index within the event of the stretch's first sample.
  template <class F>
  void Runs(int start, int count, F&& run) {
    int n = size();
    if (n == 0 || count <= 0) return;
    int k = 0;
    if (circular_) {
      int i = start % n;
      if (i < 0) i += n;
      while (k < count) {
        int m = std::min(count - k, n - i);
        run(data_.data() + i, k, m);
        k += m;
        i = 0;
      }
    } else {
      int lo = std::max(start, 0), hi = std::min(start + count, n);
      if (lo < hi) run(data_.data() + lo, lo - start, hi - lo);
    }
  }

  // Scales the peak to `peak` of full scale and converts.
  std::vector<int16_t> ToPcm(float peak) const;

 private:
  std::vector<float> data_;
  bool circular_;
};

// Frequency of a note, 69 = A4 = 440 Hz.
float Midi(float note);

}  // namespace SoundSynth
