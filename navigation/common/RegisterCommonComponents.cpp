/*
 * Fills the component registry with one entry per class, pairing the C++ type with the string that
 * scene JSON gives as "type".
 */
#include "navigation/common/RegisterCommonComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "navigation/common/AdUiController.h"
#include "navigation/common/AdsNotReadyOverlay.h"
#include "navigation/common/CommonUiController.h"
#include "navigation/common/ConsentOverlay.h"
#include "navigation/common/IDFAAuthorizationOverlay.h"
#include "navigation/common/LoadingOverlay.h"
#include "navigation/common/NoInternetOverlay.h"
#include "navigation/common/TavButton.h"
#include "navigation/common/UpdateRequiredPopup.h"

namespace Game::TarvoTemplates::UI::Common::Scripts {

// Has to run before a scene that uses one of these names is loaded.
void RegisterCommonComponents() {
  using engine::ComponentRegistry;
  // The strings belong to the scene data: a class can be renamed freely while its string stays,
  // but a changed string breaks scenes that still hold the old one.
  ComponentRegistry::Register<Controllers::CommonUiController>("CommonUiController");
  // The two advertising classes live beside Common in the UI namespace, hence the Ad:: prefix.
  ComponentRegistry::Register<Ad::Scripts::Controllers::AdUiController>("AdUiController");
  ComponentRegistry::Register<Views::IDFAAuthorizationOverlay>("IDFAAuthorizationOverlay");
  ComponentRegistry::Register<Views::UpdateRequiredPopup>("UpdateRequiredPopup");
  ComponentRegistry::Register<Views::ConsentOverlay>("ConsentOverlay");
  ComponentRegistry::Register<Views::LoadingOverlay>("LoadingOverlay");
  ComponentRegistry::Register<Views::NoInternetOverlay>("NoInternetOverlay");
  ComponentRegistry::Register<Ad::Scripts::Views::AdsNotReadyOverlay>("AdsNotReadyOverlay");
  ComponentRegistry::Register<Views::TavButton>("TavButton");
}

}  // namespace Game::TarvoTemplates::UI::Common::Scripts
