/*
 * Turns an anchor's name into its enum value by searching a fixed table from the top.
 */
#include "engine/ui/TextAnchor.h"

#include <array>
#include <utility>

namespace engine {

std::optional<TextAnchor> ParseTextAnchor(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, TextAnchor>, 9> kNames{{
      {"UpperLeft", TextAnchor::UpperLeft},
      {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},
      {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter},
      {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},
      {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight},
  }};
  // The match is exact and case-sensitive, so "upperleft" gives nullopt. A new anchor needs its
  // own row above, and the array size must grow with it.
  for (const auto& [text, anchor] : kNames)
    if (text == name) return anchor;
  return std::nullopt;
}

}  // namespace engine
