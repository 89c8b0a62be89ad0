#pragma once
// game/room/InventoryText.h — the saved text of the player's possessions.
//
// Every record in order as "<ItemId>:<1 for a box, 0 for a kept item>," — a box of id 3, a kept
// item of id 5 and a mystery box give "3:1,5:0,-1:1,". No possessions give "".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/room/Inventory.h"

namespace Game::Scripts {

class InventoryText {
 public:
  static std::string Format(const std::vector<Inventory>& records);
  // nullopt, with *error saying which part is bad, when an id is not a 32-bit decimal integer.
  // A second piece other than "1" (or none) reads as a kept item; further pieces are ignored.
  static std::optional<std::vector<Inventory>> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace Game::Scripts
