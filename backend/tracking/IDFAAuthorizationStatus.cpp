/*
 * Maps each tracking permission status to its fixed name, with a fallback for other numbers.
 */
#include "backend/tracking/IDFAAuthorizationStatus.h"

namespace TarvoGM::Models {

const char* ToString(IDFAAuthorizationStatus status) {
  switch (status) {
    case IDFAAuthorizationStatus::NotNecessary: return "NotNecessary";
    case IDFAAuthorizationStatus::NotDetermined: return "NotDetermined";
    case IDFAAuthorizationStatus::Restricted: return "Restricted";
    case IDFAAuthorizationStatus::Denied: return "Denied";
    case IDFAAuthorizationStatus::Authorized: return "Authorized";
  }
  // Reached when an integer outside the enumerators, such as 7, was cast to the enum.
  return "Unknown";
}

}  // namespace TarvoGM::Models
