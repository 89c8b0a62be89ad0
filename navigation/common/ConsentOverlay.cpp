/*
 * Looks up the link under a click in the text and passes its id, which serves as the address, to
 * the device's URL opener.
 */
#include "navigation/common/ConsentOverlay.h"

#include "engine/core/FieldReader.h"
#include "engine/platform/Device.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Views {

void ConsentOverlay::OnPointerClick(const engine::PointerEventData& eventData) {
  const engine::Text* text = LinkText.Get();
  // With no text assigned there is nothing to search, so the click is dropped.
  if (text == nullptr) return;
  if (const engine::TextLink* link = text->LinkAt(eventData.position)) OnLinkClicked(link->id);
}

bool ConsentOverlay::OnLinkClicked(std::string_view linkId) { return engine::Device::OpenUrl(linkId); }

void ConsentOverlay::ReadFields(engine::FieldReader& fields) {
  OverlayView::ReadFields(fields);
  fields.Ref("text", LinkText);
}

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Views
