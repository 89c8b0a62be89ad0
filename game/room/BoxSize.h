#pragma once
// game/room/BoxSize.h — the size tag of a room's box place.
#include <array>
#include <string_view>

namespace Game::Scripts {

enum class BoxSize : int { Small = 0, Medium = 1, Large = 2 };

// Indexed by value.
inline constexpr std::array<std::string_view, 3> BoxSizeNames = {"Small", "Medium", "Large"};

}  // namespace Game::Scripts
