#pragma once
// navigation/common/UpdateRequiredPopup.h — tells the player this version is too old and leads to
// the store page.
//
// JSON: { "type": "UpdateRequiredPopup", "okButton": "@ok" }
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "navigation/models/PopupView.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Views {

class UpdateRequiredPopup : public TarvoNavigation::Models::PopupView {
 public:
  void OnOkButtonClicked();

  engine::Ref<engine::Button> OkButton;

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::HandlerId _okHandler = 0;
};

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Views
