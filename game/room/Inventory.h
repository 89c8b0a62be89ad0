#pragma once
// game/room/Inventory.h — one possession of the player: an unopened box or a kept item of a
// catalogue entry.

namespace Game::Scripts {

struct Inventory {
  int ItemId = 0;
  bool IsContainer = false;  // true: an unopened box; false: an item kept on the shelf

  bool operator==(const Inventory&) const = default;
};

}  // namespace Game::Scripts
