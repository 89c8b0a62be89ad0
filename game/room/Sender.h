#pragma once
// game/room/Sender.h — who sent a box. The names are shown to the player as they stand, underscores
// included.
#include <array>
#include <string_view>

namespace Game::Scripts {

enum class Sender : int {
  Random = 0,
  Mother = 1,
  Aunt_Suzie = 2,
  Father = 3,
  Brother = 4,
  Teacher = 5,
  Aunt_Mary = 6,
  Friend = 7,
  Sister = 8,
  Girl_Friend = 9,
  Boy_Friend = 10,
  Ancle_Jack = 11,
  Ancle_Bob = 12,
  Pellon = 13,
  Grisk = 14,
};

// Indexed by value.
inline constexpr std::array<std::string_view, 15> SenderNames = {
    "Random", "Mother",      "Aunt_Suzie", "Father",     "Brother",   "Teacher", "Aunt_Mary", "Friend",
    "Sister", "Girl_Friend", "Boy_Friend", "Ancle_Jack", "Ancle_Bob", "Pellon",  "Grisk"};

inline std::string_view ToString(Sender sender) {
  const auto index = static_cast<std::size_t>(sender);
  return index < SenderNames.size() ? SenderNames[index] : std::string_view("Random");
}

}  // namespace Game::Scripts
