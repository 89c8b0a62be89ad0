#pragma once
// navigation/common/ConsentOverlay.h — the privacy notice; its links open in the browser.
//
// The notice's text marks its links (<link="address">words</link>). A click anywhere on the
// overlay that lies on a link's words opens the link's address with the platform's URL opener,
// which accepts web and store addresses only; a click elsewhere does nothing. The text must be a
// raycast target, or the click lands on what lies under it, which is still inside the overlay.
//
// JSON: { "type": "ConsentOverlay", "text": "@message" }
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "navigation/models/OverlayView.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Views {

class ConsentOverlay : public TarvoNavigation::Models::OverlayView, public engine::IPointerClickHandler {
 public:
  void OnOkButtonClicked() {}
  void OnPointerClick(const engine::PointerEventData& eventData) override;
  // Returns whether the address was opened.
  bool OnLinkClicked(std::string_view linkId);

  engine::Ref<engine::Text> LinkText;  // the text that holds the links

  void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Views
