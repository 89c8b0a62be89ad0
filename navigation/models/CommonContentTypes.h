#pragma once
// navigation/models/CommonContentTypes.h — content types every game built on the framework knows.
// The game adds its own beside these.
namespace TarvoNavigation::Models {

struct CommonContentTypes {
  static constexpr const char* MainMenuPanel = "MainMenuPanel";
  static constexpr const char* UpdateRequiredPopup = "UpdateRequiredPopup";
  static constexpr const char* LoadingOverlay = "LoadingOverlay";
  static constexpr const char* NoInternetOverlay = "NoInternetOverlay";
  static constexpr const char* IDFAAuthorizationOverlay = "IDFAAuthorizationOverlay";
};

}  // namespace TarvoNavigation::Models
