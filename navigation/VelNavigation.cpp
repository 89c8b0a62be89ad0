/*
 * Reads the three manager references from the scene and, while enabled, forwards back key presses
 * to Nav.
 */
#include "navigation/VelNavigation.h"

#include "engine/core/FieldReader.h"
#include "engine/render/BackKey.h"
#include "navigation/Nav.h"
#include "navigation/OverlayManager.h"
#include "navigation/PanelManager.h"
#include "navigation/PopupManager.h"

namespace TarvoNavigation {

void VelNavigation::ReadFields(engine::FieldReader& fields) {
  fields.Ref("panelManager", PanelManager);
  fields.Ref("popupManager", PopupManager);
  fields.Ref("overlayManager", OverlayManager);
}

void VelNavigation::OnEnable() {
  _backKey = engine::BackKey::Pressed().Subscribe([] { Nav::HandleEscapeButton(); });
}

void VelNavigation::OnDisable() {
  if (_backKey != 0) engine::BackKey::Pressed().Unsubscribe(_backKey);
  // Zero means not subscribed, so a second OnDisable() does nothing and a later OnEnable() starts
  // afresh.
  _backKey = 0;
}

}  // namespace TarvoNavigation
