#pragma once
// The sandbox's own random numbers, so that its rolls leave the game's sequence alone and come
// out the same for the same seed on every platform.
#include <cstdint>

namespace services {

class SandboxRandom {
 public:
  explicit SandboxRandom(uint64_t seed = 0) : state_(seed) {}

  // A number from [0, 1).
  double Next01() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
  }

  // True with the given chance: never at 0, always at 1.
  bool Chance(double share) { return Next01() < share; }

 private:
  uint64_t state_;
};

}  // namespace services
