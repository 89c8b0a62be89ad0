#include "game/screens/LoadingPanel.h"

namespace Game::Scripts {

void LoadingPanel::Open(TarvoNavigation::Models::PanelParamsPtr panelParams) {
  PanelView::Open(std::move(panelParams));
  IsSuccess = false;
}

void LoadingPanel::Close() {
  PanelView::Close();
  OnClosed();
}

}  // namespace Game::Scripts
