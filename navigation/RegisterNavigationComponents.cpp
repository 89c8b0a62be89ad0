/*
 * Ties each navigation component class to the name that scene files use in their "type" field.
 */
#include "navigation/RegisterNavigationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "navigation/BlackenManager.h"
#include "navigation/OverlayManager.h"
#include "navigation/PanelManager.h"
#include "navigation/PopupManager.h"
#include "navigation/VelNavigation.h"
#include "navigation/models/OverlayView.h"
#include "navigation/models/PanelView.h"

namespace TarvoNavigation {

void RegisterNavigationComponents() {
  using engine::ComponentRegistry;
  // These strings are part of the scene format: renaming a class leaves scenes alone, but changing
  // a string means changing the scenes that use it, such as those with "type": "PopupManager".
  ComponentRegistry::Register<PanelManager>("PanelManager");
  ComponentRegistry::Register<PopupManager>("PopupManager");
  ComponentRegistry::Register<OverlayManager>("OverlayManager");
  ComponentRegistry::Register<BlackenManager>("BlackenManager");
  ComponentRegistry::Register<VelNavigation>("VelNavigation");
  // Plain views for authored content that needs no code of its own.
  ComponentRegistry::Register<Models::PanelView>("PanelView");
  ComponentRegistry::Register<Models::OverlayView>("OverlayView");
}

}  // namespace TarvoNavigation
