/*
 * Writes the adapters as name and state pairs in the map's sorted name order, leaving out
 * description and latency; no adapters gives empty braces.
 */
#include "services/ads/InitializationStatus.h"

namespace services {

std::string InitializationStatus::ToString() const {
  std::string text = "InitializationStatus{";
  bool first = true;
  for (const auto& [name, status] : adapters_) {
    if (!first) text += ", ";
    first = false;
    text += name;
    text += ": ";
    text += status.state == AdapterState::Ready ? "Ready" : "NotReady";
  }
  text += '}';
  return text;
}

}  // namespace services
