#pragma once
// game/room/ItemCategory.h — what kind of thing an item is. Values are stored in catalogue data.
#include <array>
#include <string_view>

namespace Game::Scripts {

enum class ItemCategory : int { Random = 0, Technology = 1, Clothes = 2, Jewelry = 3, Decoration = 4 };

// Indexed by value; the catalogue names categories this way.
inline constexpr std::array<std::string_view, 5> ItemCategoryNames = {"Random", "Technology", "Clothes", "Jewelry",
                                                                      "Decoration"};

}  // namespace Game::Scripts
