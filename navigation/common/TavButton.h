#pragma once
// navigation/common/TavButton.h — the button of the game's screens: it shrinks while held and
// clicks when released over itself.
//
// The click comes from the release alone (the engine's own click notification is ignored), so a
// press that slides off springs back without clicking.
//
// JSON: as "Button", with "type": "TavButton".
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Views {

class TavButton : public engine::Button {
 public:
  static constexpr float PressedScale = 0.9f;
  static constexpr float ScaleSeconds = 0.2f;

  bool IsTargeted() const { return _targeted; }
  bool IsHeld() const { return _held; }

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnPointerClick(const engine::PointerEventData& eventData) override;
  void OnPointerEnter(const engine::PointerEventData& eventData) override;
  void OnPointerExit(const engine::PointerEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  void EndInteraction();
  void ScaleTo(float scale);

  bool _targeted = false;
  bool _held = false;
  engine::TweenHandle _scaleTween;
};

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Views
