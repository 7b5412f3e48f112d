#pragma once
// Seedable random numbers. Float ranges include both ends; int ranges exclude the upper bound.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  // A float from [0, 1).
  static float Value01();
  // A float from [min, max], both ends included.
  static float Range(float min, float max);
  // An int from [min, max); min when max <= min.
  static int Range(int min, int max);

 private:
  static uint64_t Next();
};

}  // namespace engine
