#pragma once
// navigation/Nav.h — where every other part of the game finds the panel, popup and overlay
// managers. The first use, and any use after the cached manager has gone, searches the scene.
#include "navigation/VelNavigation.h"

namespace TarvoNavigation {

class Nav : public VelNavigation {
 public:
  static TarvoNavigation::PanelManager* Panel();
  static TarvoNavigation::PopupManager* Popup();
  static TarvoNavigation::OverlayManager* Overlay();

  // The back key: closes a popup that has a close button, goes back to the main menu, and on the
  // main menu quits when pressed twice within a second. Without a main menu defined, every panel
  // is treated as the main menu: it stays, and two presses quit.
  static void HandleEscapeButton();
  static constexpr double QuitConfirmSeconds = 1.0;
};

}  // namespace TarvoNavigation
