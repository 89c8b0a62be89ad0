#pragma once
// game/room/ClickSubscription.h — a handler on a button's click that lets go of it on its own.
//
// A button's click event lives in the button component, which may be destroyed before the
// component that listens (a panel's buttons go before the panel). Holding the button through an
// engine::Ref, the subscription unsubscribes only from a button that still exists.
#include <functional>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace Game::Scripts {

class ClickSubscription {
 public:
  ClickSubscription() = default;
  ClickSubscription(engine::Button& button, std::function<void()> onClick)
      : _button(&button), _id(button.OnClick().Subscribe(std::move(onClick))) {}
  ClickSubscription(ClickSubscription&& other) noexcept
      : _button(std::move(other._button)), _id(std::exchange(other._id, 0)) {}
  ClickSubscription& operator=(ClickSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      _button = std::move(other._button);
      _id = std::exchange(other._id, 0);
    }
    return *this;
  }
  ClickSubscription(const ClickSubscription&) = delete;
  ClickSubscription& operator=(const ClickSubscription&) = delete;
  ~ClickSubscription() { Reset(); }

  void Reset() {
    if (engine::Button* button = _button.Get(); button != nullptr && _id != 0) button->OnClick().Unsubscribe(_id);
    _button = nullptr;
    _id = 0;
  }

 private:
  engine::Ref<engine::Button> _button;
  engine::HandlerId _id = 0;
};

}  // namespace Game::Scripts
