/*
 * Draws numbers from one state shared by all callers; each draw moves it on, so the order of calls
 * decides who gets which number. Without InitState the sequence starts from the fixed words below.
 */
#include "engine/runtime/Random.h"

namespace engine {
namespace {
// xoshiro256** seeded through splitmix64: the same numbers on every platform.
uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::InitState(uint64_t seed) {
  // SplitMix advances seed by reference, so the four words differ.
  for (auto& v : s) v = SplitMix(seed);
}

uint64_t Random::Next() {
  uint64_t result = Rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

// The top 24 bits fit a float exactly; the largest result is 16777215/16777216, just under 1.
float Random::Value01() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) {
  float u = static_cast<float>(Next() >> 40) * (1.0f / 16777215.0f);  // [0, 1]
  float v = min + (max - min) * u;
  // Rounding must not carry the value past either end.
  if (min <= max) return v < min ? min : (v > max ? max : v);
  return v;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, as max - min can overflow an int. For 5 and 8 the span is 3, giving 5 to 7.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

}  // namespace engine
