#pragma once
// navigation/common/ConsentOverlay.h — the privacy notice; its links open in the browser.
//
// The text component has no link hit-testing of its own, so whatever finds the link under the
// pointer hands its identifier to OnLinkClicked().
#include <string_view>

#include "navigation/models/OverlayView.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Views {

class ConsentOverlay : public TarvoNavigation::Models::OverlayView {
 public:
  void OnOkButtonClicked() {}
  // The link identifier is the address; the platform opener accepts web and store addresses only.
  // Returns whether it was opened.
  bool OnLinkClicked(std::string_view linkId);
};

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Views
