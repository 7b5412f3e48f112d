#pragma once
// Every change of the weeners balance stays within an int: one that would go past either end
// stops there, so a catch at the top keeps the balance at the top instead of turning it negative.
#include <algorithm>
#include <climits>

inline int AddWeeners(int balance, long long change) {
  long long sum = static_cast<long long>(balance) + std::clamp<long long>(change, INT_MIN, INT_MAX);
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}
