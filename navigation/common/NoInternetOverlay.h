#pragma once
// navigation/common/NoInternetOverlay.h — shown while the device is offline; it closes itself as
// soon as the connection is back.
#include "engine/core/Event.h"
#include "navigation/models/OverlayView.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Views {

class NoInternetOverlay : public TarvoNavigation::Models::OverlayView {
 public:
  using OverlayView::Open;
  void Open(TarvoNavigation::Models::OverlayParamsPtr params) override;
  void Close() override;

 protected:
  void OnDestroy() override;

 private:
  void StopListening();

  engine::HandlerId _statusHandler = 0;
};

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Views
