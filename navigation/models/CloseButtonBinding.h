#pragma once
// navigation/models/CloseButtonBinding.h — the close button of an overlay or popup view: the
// button and the decorations shown and hidden with it, connected to the view only while shown.
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class FieldReader;
class GameObject;
}  // namespace engine

namespace TarvoNavigation::Models {

class CloseButtonBinding {
 public:
  engine::Ref<engine::Button> Button;                     // may be absent
  std::vector<engine::Ref<engine::GameObject>> Elements;  // shown and hidden with the button

  // Nothing happens without a button.
  void SetVisible(bool show, std::function<void()> onClick);
  bool Exists() const { return static_cast<bool>(Button); }
  bool IsShown() const;

  CloseButtonBinding() = default;
  CloseButtonBinding(const CloseButtonBinding&) = delete;
  CloseButtonBinding& operator=(const CloseButtonBinding&) = delete;
  ~CloseButtonBinding() { Disconnect(); }

  // "closeButton": "@id", "closeButtonElements": ["@id", ...]
  void ReadFields(engine::FieldReader& fields);

 private:
  void Disconnect();

  // The button is a child of the view and goes first when the view is destroyed, so the click
  // subscription is held by id against a reference that expires with the button.
  engine::Ref<engine::Button> _connectedButton;
  engine::HandlerId _click = 0;
};

}  // namespace TarvoNavigation::Models
