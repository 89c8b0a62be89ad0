#pragma once
// navigation/common/AdContentTypes.h — content types of the advertising overlays.
namespace Game::TarvoTemplates::UI::Ad::Scripts::Models {

struct AdContentTypes {
  static constexpr const char* AdsNotReadyOverlay = "AdsNotReadyOverlay";
};

}  // namespace Game::TarvoTemplates::UI::Ad::Scripts::Models
