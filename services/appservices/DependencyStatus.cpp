/*
 * Converts dependency statuses to names and back. The reverse lookup walks a table of statuses and
 * compares each one's name, so the spelling lives only in DependencyStatusName.
 */
#include "services/appservices/DependencyStatus.h"

#include <cctype>

namespace services {
namespace {
// A new status must be added here as well as to the switch below, or its name will not be found.
constexpr DependencyStatus kAll[] = {
    DependencyStatus::Available,           DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,  DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdaterequired,
    DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther,
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter because std::tolower is undefined for negative values other than EOF, which
    // a plain char above 127 can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Covers a value outside the enum, such as one cast from an integer.
  return "UnavailableOther";
}

// Only whole names match: "unavailablemissing" gives UnavailableMissing, but "Unavailable" gives
// nullopt.
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name) {
  for (DependencyStatus status : kAll) {
    if (SameIgnoringCase(name, DependencyStatusName(status))) return status;
  }
  return std::nullopt;
}

}  // namespace services
