#pragma once
#include <memory>
#include <string>

#include "navigation/models/ContentParams.h"

namespace TarvoNavigation::Models {

class OverlayParams : public ContentParams {
 public:
  OverlayParams() = default;
  explicit OverlayParams(std::string contentType, bool ignoreCloseButton = false, bool showBackgroundImage = true,
                         bool animationEnabled = true)
      : ContentParams(std::move(contentType)),
        IgnoreCloseButton(ignoreCloseButton),
        ShowBackgroundImage(showBackgroundImage),
        AnimationEnabled(animationEnabled) {}

  std::string ToString() const override { return "OverlayParams(" + ContentType + ")"; }

  bool IgnoreCloseButton = false;   // for the view; the framework does not read it
  bool ShowBackgroundImage = true;  // for the view; the framework does not read it
  bool AnimationEnabled = true;     // scales in and out
};

using OverlayParamsPtr = std::shared_ptr<OverlayParams>;

}  // namespace TarvoNavigation::Models
