/*
 * Keeps frame times in a ring that overwrites the oldest once full; percentiles sort a copy, so
 * the ring's order survives.
 */
#include "engine/render/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameTimes::Add(double ms) {
  last_ = ms;
  ++total_;
  if (capacity_ == 0) return;
  if (samples_.size() < capacity_) {
    samples_.push_back(ms);
  } else {
    samples_[next_] = ms;
  }
  // Advances while filling too, so it wraps to 0, the oldest sample, just as the ring fills.
  next_ = (next_ + 1) % capacity_;
}

double FrameTimes::Percentile(double p) const {
  if (samples_.empty()) return 0.0;
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  p = std::clamp(p, 0.0, 1.0);
  size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
  // Rank to index: four samples at 0.5 give rank 2, index 1; p of 0 stays at 0.
  if (rank > 0) --rank;
  return sorted[std::min(rank, sorted.size() - 1)];
}

double FrameTimes::Max() const {
  double m = 0.0;
  for (double v : samples_) m = std::max(m, v);
  return m;
}

void FrameTimes::Clear() {
  samples_.clear();
  next_ = 0;
  total_ = 0;
  last_ = 0.0;
}

}  // namespace engine
