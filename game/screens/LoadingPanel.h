#pragma once
// game/screens/LoadingPanel.h — the panel shown while the game starts and a level loads
// (content type "LoadingPanel"). It never reports success: nothing is decided on it.
#include "navigation/models/PanelView.h"

namespace Game::Scripts {

class LoadingPanel : public TarvoNavigation::Models::PanelView {
 public:
  static constexpr const char* ContentTypeName = "LoadingPanel";

  using PanelView::Open;
  void Open(TarvoNavigation::Models::PanelParamsPtr panelParams) override;
  void Close() override;
  // Loading is done: the bar runs to its end before the cover hides the panel.
  void FinishLoading();
};

}  // namespace Game::Scripts
