#pragma once
// game/room/SellOrKeepMenuBehaviour.h — the sell-or-keep menu's decisions, broadcast with the item
// decided on. The inventory, the hand, the boxes and the item itself act on them.
#include "engine/core/Event.h"
#include "foundation/utils/SingletonBehaviour.h"
#include "game/room/Item.h"

namespace Game::Scripts {

class SellOrKeepMenuBehaviour : public TarvoUtils::SingletonBehaviour<SellOrKeepMenuBehaviour> {
 public:
  static engine::Event<Scripts::Item&>& SellButtonClicked();
  static engine::Event<Scripts::Item&>& KeepButtonClicked();
  static engine::Event<Scripts::Item&>& ExitButtonClicked();

 protected:
  void OnAwake() override {}
};

}  // namespace Game::Scripts
