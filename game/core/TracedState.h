#pragma once
// A global value that is read and written like a plain one, and traced at every change.
#include "engine/base/Trace.h"

template <class E, const char* (*NameOf)(E)>
class TracedState {
 public:
  explicit TracedState(E initial) : value_(initial) {}
  TracedState& operator=(E v) {
    if (v != value_) {
      value_ = v;
      engine::TraceEvent("state").Str("state", NameOf(v)).Send();
    }
    return *this;
  }
  operator E() const { return value_; }
  E value() const { return value_; }
  bool operator==(E v) const { return value_ == v; }
  bool operator!=(E v) const { return value_ != v; }

 private:
  E value_;
};
