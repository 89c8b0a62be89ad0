/*
 * Shows or hides the close button together with its decorations and keeps at most one click
 * subscription, which exists only while the button is shown with a handler. Without a button the
 * whole call is skipped, decorations included.
 */
#include "navigation/models/CloseButtonBinding.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace TarvoNavigation::Models {

void CloseButtonBinding::SetVisible(bool show, std::function<void()> onClick) {
  engine::Button* button = Button.Get();
  if (button == nullptr) return;
  for (const auto& element : Elements)
    if (element) element->SetActive(show);
  button->GetGameObject().SetActive(show);
  // Dropping the old subscription first keeps repeated SetVisible(true) calls from stacking
  // handlers, so one click runs one callback.
  Disconnect();
  if (show && onClick) {
    _connectedButton = button;
    _click = button->OnClick().Subscribe(std::move(onClick));
  }
}

void CloseButtonBinding::Disconnect() {
  if (engine::Button* button = _connectedButton.Get(); button != nullptr && _click != 0)
    button->OnClick().Unsubscribe(_click);
  _connectedButton = nullptr;
  _click = 0;
}

bool CloseButtonBinding::IsShown() const {
  const engine::Button* button = Button.Get();
  return button != nullptr && button->GetGameObject().ActiveInHierarchy();
}

void CloseButtonBinding::ReadFields(engine::FieldReader& fields) {
  fields.Ref("closeButton", Button);
  fields.RefList("closeButtonElements", Elements);
}

}  // namespace TarvoNavigation::Models
