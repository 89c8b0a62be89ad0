/*
 * Presets the overlay parameters for the loading content type: the close button is not ignored,
 * the background image is shown, and only the animation is the caller's choice.
 */
#pragma once
#include <string>

#include "navigation/models/CommonContentTypes.h"
#include "navigation/models/OverlayParams.h"

namespace TarvoNavigation::Models {

class LoadingOverlayParams : public OverlayParams {
 public:
  explicit LoadingOverlayParams(bool animationEnabled = true)
      : OverlayParams(CommonContentTypes::LoadingOverlay, false, true, animationEnabled) {}

  std::string ToString() const override { return "LoadingOverlayParams(" + ContentType + ")"; }
};

}  // namespace TarvoNavigation::Models
