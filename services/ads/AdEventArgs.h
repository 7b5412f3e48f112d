#pragma once
// The details that advert events carry. Each kind tells its own short type name, which the
// game writes into some log lines.
#include <string>

namespace services {

// The details of an event that carries nothing more.
struct EventArgs {
  virtual ~EventArgs() = default;
  virtual std::string TypeName() const { return "EventArgs"; }
};

// Why a load or a show did not happen.
struct AdError {
  int code = 0;
  std::string domain;
  std::string message;
};

struct AdFailedToLoadEventArgs : EventArgs {
  AdError loadError;
  std::string TypeName() const override { return "AdFailedToLoadEventArgs"; }
};

struct AdErrorEventArgs : EventArgs {
  AdError adError;
  std::string TypeName() const override { return "AdErrorEventArgs"; }
};

// What the player earned by watching a rewarded advert.
struct Reward : EventArgs {
  std::string type;
  double amount = 0.0;
  std::string TypeName() const override { return "Reward"; }
};

}  // namespace services
