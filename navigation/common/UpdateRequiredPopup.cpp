/*
 * Ties the OK button to the store page from Start until OnDestroy. A click opens the page and does
 * nothing else, so the popup stays up.
 */
#include "navigation/common/UpdateRequiredPopup.h"

#include "backend/core/TavGm.h"
#include "engine/core/FieldReader.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Views {

void UpdateRequiredPopup::OnOkButtonClicked() { TarvoGM::TavGm::OpenStorePage(); }

void UpdateRequiredPopup::Start() {
  PopupView::Start();
  engine::Ref<UpdateRequiredPopup> self(this);
  if (engine::Button* ok = OkButton.Get())
    _okHandler = ok->OnClick().Subscribe([self] {
      // The ref is checked because the button may still raise a click after the popup is gone.
      if (self) self->OnOkButtonClicked();
    });
}

void UpdateRequiredPopup::OnDestroy() {
  if (engine::Button* ok = OkButton.Get()) ok->OnClick().Unsubscribe(_okHandler);
  PopupView::OnDestroy();
}

void UpdateRequiredPopup::ReadFields(engine::FieldReader& fields) {
  PopupView::ReadFields(fields);
  fields.Ref("okButton", OkButton);
}

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Views
