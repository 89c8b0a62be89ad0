#pragma once
// navigation/VelNavigation.h — the scene component that carries the three managers and passes the
// back key to Nav::HandleEscapeButton() while it is enabled.
//
// JSON: { "type": "VelNavigation", "panelManager": "@panels", "popupManager": "@popups",
//         "overlayManager": "@overlays" }
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace TarvoNavigation {

class PanelManager;
class PopupManager;
class OverlayManager;

class VelNavigation : public engine::Component {
 public:
  engine::Ref<TarvoNavigation::PanelManager> PanelManager;
  engine::Ref<TarvoNavigation::PopupManager> PopupManager;
  engine::Ref<TarvoNavigation::OverlayManager> OverlayManager;

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::HandlerId _backKey = 0;
};

}  // namespace TarvoNavigation
