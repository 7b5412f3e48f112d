#pragma once
// What the advertising service reports when it has started: the state of each of its adapters.
#include <map>
#include <string>

namespace services {

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
  AdapterState state = AdapterState::NotReady;
  std::string description;
  int latencyMs = 0;
};

class InitializationStatus {
 public:
  InitializationStatus() = default;
  explicit InitializationStatus(std::map<std::string, AdapterStatus> adapters)
      : adapters_(std::move(adapters)) {}

  const std::map<std::string, AdapterStatus>& Adapters() const { return adapters_; }
  // The text form, e.g. "InitializationStatus{sandbox: Ready}".
  std::string ToString() const;

 private:
  std::map<std::string, AdapterStatus> adapters_;
};

}  // namespace services
