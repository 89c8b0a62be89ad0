/*
 * Builds the parameters of a popup with prepared content, from single values or from plain popup
 * parameters.
 */
#include "navigation/models/AsyncPopupParams.h"

#include "navigation/models/CommonContentTypes.h"

namespace TarvoNavigation::Models {

// An empty loadingOverlayContentType is replaced by the common loading overlay's type. The custom
// animation is accepted but not stored.
AsyncPopupParams::AsyncPopupParams(std::string contentType, int waitTimeInSeconds, bool showLoadingOverlay,
                                   std::string loadingOverlayContentType, Models::NavigationType navigationType,
                                   CustomOpeningAnimation /*customOpeningAnimation*/, bool forceShow)
    : PopupParams(std::move(contentType), navigationType, forceShow),
      WaitTimeInSeconds(waitTimeInSeconds),
      ShowLoadingOverlay(showLoadingOverlay),
      LoadingOverlayContentType(loadingOverlayContentType.empty() ? std::string(CommonContentTypes::LoadingOverlay)
                                                                  : std::move(loadingOverlayContentType)) {}

// Takes over the content type, navigation type and force flag only; fields that a class derived
// from PopupParams adds are not copied. The loading overlay is switched on.
AsyncPopupParams::AsyncPopupParams(const PopupParams& popupParams, int waitTimeInSeconds)
    : PopupParams(popupParams.ContentType, popupParams.NavigationType, popupParams.ForceShow),
      WaitTimeInSeconds(waitTimeInSeconds),
      ShowLoadingOverlay(true),
      LoadingOverlayContentType(CommonContentTypes::LoadingOverlay) {}

}  // namespace TarvoNavigation::Models
