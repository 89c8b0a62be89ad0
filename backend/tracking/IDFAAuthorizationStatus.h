#pragma once
// backend/tracking/IDFAAuthorizationStatus.h — the user's answer to the advertising-tracking
// permission. The values are those of the iOS framework, plus NotNecessary for platforms without
// the prompt.
#include <cstdint>

namespace TarvoGM::Models {

enum class IDFAAuthorizationStatus : std::int32_t {
  NotNecessary = -1,
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  Authorized = 3,
};

// The enumerator's name ("NotNecessary", ...); "Unknown" for a value outside the list.
const char* ToString(IDFAAuthorizationStatus status);

}  // namespace TarvoGM::Models
