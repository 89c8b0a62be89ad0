#pragma once
// navigation/models/AsyncPopupParams.h — a popup whose content must be prepared before it shows.
#include <functional>
#include <memory>
#include <string>

#include "navigation/models/PopupParams.h"

namespace engine {
class GameObject;
}

namespace TarvoNavigation::Models {

class AsyncPopupParams : public PopupParams {
 public:
  // Callers may pass their own opening animation; the view always plays its own.
  using CustomOpeningAnimation = std::function<void(engine::GameObject&, std::function<void()>)>;

  explicit AsyncPopupParams(std::string contentType, int waitTimeInSeconds = -1, bool showLoadingOverlay = true,
                            std::string loadingOverlayContentType = {},
                            Models::NavigationType navigationType = Models::NavigationType::Queue,
                            CustomOpeningAnimation customOpeningAnimation = {}, bool forceShow = false);
  explicit AsyncPopupParams(const PopupParams& popupParams, int waitTimeInSeconds = -1);

  std::string ToString() const override { return "AsyncPopupParams(" + ContentType + ")"; }

  int WaitTimeInSeconds = -1;  // longest wait for the content; -1: no limit
  bool ShowLoadingOverlay = true;
  std::string LoadingOverlayContentType;
};

using AsyncPopupParamsPtr = std::shared_ptr<AsyncPopupParams>;

}  // namespace TarvoNavigation::Models
