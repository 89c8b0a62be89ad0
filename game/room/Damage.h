#pragma once
// game/room/Damage.h — an item's condition. The names are shown to the player as they stand.
#include <array>
#include <string_view>

namespace Game::Scripts {

enum class Damage : int { Random = 0, Perfect = 1, Worn = 2, Damaged = 3 };

// Indexed by value.
inline constexpr std::array<std::string_view, 4> DamageNames = {"Random", "Perfect", "Worn", "Damaged"};

inline std::string_view ToString(Damage damage) {
  const auto index = static_cast<std::size_t>(damage);
  return index < DamageNames.size() ? DamageNames[index] : std::string_view("Random");
}

}  // namespace Game::Scripts
