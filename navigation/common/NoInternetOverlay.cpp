/*
 * Closes the overlay when a status event reports a connection. Open subscribes, and both Close and
 * OnDestroy unsubscribe, so the overlay reacts only between its opening and its end.
 */
#include "navigation/common/NoInternetOverlay.h"

#include "foundation/utils/InternetConnectionController.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Views {

void NoInternetOverlay::Open(TarvoNavigation::Models::OverlayParamsPtr params) {
  // A repeated Open must not leave the earlier handler subscribed with its id lost.
  StopListening();
  engine::Ref<NoInternetOverlay> self(this);
  _statusHandler = TarvoUtils::InternetConnectionController::StatusChanged().Subscribe([self](bool connected) {
    if (connected && self) self->CloseOverlay();
  });
  OverlayView::Open(std::move(params));
}

void NoInternetOverlay::Close() {
  StopListening();
  OverlayView::Close();
}

void NoInternetOverlay::OnDestroy() {
  StopListening();
  OverlayView::OnDestroy();
}

void NoInternetOverlay::StopListening() {
  if (_statusHandler == 0) return;
  TarvoUtils::InternetConnectionController::StatusChanged().Unsubscribe(_statusHandler);
  _statusHandler = 0;
}

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Views
