#pragma once
// navigation/common/IDFAAuthorizationOverlayParams.h — how the pre-permission overlay was asked for.
#include <memory>
#include <string>

#include "navigation/models/OverlayParams.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Models {

class IDFAAuthorizationOverlayParams : public TarvoNavigation::Models::OverlayParams {
 public:
  IDFAAuthorizationOverlayParams(bool openedAtStart, bool isInitial, std::string contentType, bool ignoreCloseButton,
                                 bool showBackgroundImage, bool animationEnabled)
      : OverlayParams(std::move(contentType), ignoreCloseButton, showBackgroundImage, animationEnabled),
        OpenedAtStart(openedAtStart),
        IsInitial(isInitial) {}

  bool OpenedAtStart = false;  // the authorization flow was started at application start
  bool IsInitial = false;      // the first time the flow runs
};

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Models
