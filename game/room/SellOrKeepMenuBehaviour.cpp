#include "game/room/SellOrKeepMenuBehaviour.h"

namespace Game::Scripts {

engine::Event<Scripts::Item&>& SellOrKeepMenuBehaviour::SellButtonClicked() {
  static engine::Event<Scripts::Item&> event;
  return event;
}

engine::Event<Scripts::Item&>& SellOrKeepMenuBehaviour::KeepButtonClicked() {
  static engine::Event<Scripts::Item&> event;
  return event;
}

engine::Event<Scripts::Item&>& SellOrKeepMenuBehaviour::ExitButtonClicked() {
  static engine::Event<Scripts::Item&> event;
  return event;
}

}  // namespace Game::Scripts
