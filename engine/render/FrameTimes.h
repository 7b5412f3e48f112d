#pragma once
// The last few hundred frame times, in milliseconds, with their median and spread.
#include <cstddef>
#include <vector>

namespace engine {

class FrameTimes {
 public:
  explicit FrameTimes(size_t capacity = 600) : capacity_(capacity) {}
  void Add(double ms);
  size_t count() const { return samples_.size(); }
  size_t total() const { return total_; }
  double last() const { return last_; }
  // The p-th fraction (0..1) of the kept samples, nearest rank; 0 with none.
  double Percentile(double p) const;
  double Median() const { return Percentile(0.5); }
  double Max() const;
  void Clear();

 private:
  size_t capacity_;
  std::vector<double> samples_;
  size_t next_ = 0;
  size_t total_ = 0;
  double last_ = 0.0;
};

}  // namespace engine
