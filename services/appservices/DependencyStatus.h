#pragma once
// The outcome of the app-services dependency check.
#include <optional>
#include <string_view>

namespace services {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

// The status's name as it is logged, e.g. "UnavailableMissing".
const char* DependencyStatusName(DependencyStatus status);
// From a name, in any case; "available" reads as Available.
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name);

}  // namespace services
