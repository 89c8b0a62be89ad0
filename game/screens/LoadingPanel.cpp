/*
 * Opens and closes like any panel, with the success flag cleared after the base has opened, and
 * hands the end of loading to a LoadingIndicator among its children, if there is one.
 */
#include "game/screens/LoadingPanel.h"

#include "engine/core/GameObject.h"
#include "game/screens/LoadingIndicator.h"

namespace Game::Scripts {

void LoadingPanel::Open(TarvoNavigation::Models::PanelParamsPtr panelParams) {
  PanelView::Open(std::move(panelParams));
  IsSuccess = false;
}

void LoadingPanel::FinishLoading() {
  if (auto* indicator = GetGameObject().GetComponentInChildren<LoadingIndicator>()) indicator->Finish();
}

void LoadingPanel::Close() {
  PanelView::Close();
  OnClosed();
}

}  // namespace Game::Scripts
