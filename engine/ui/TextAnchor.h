#pragma once
// engine/ui/TextAnchor.h — where a text block sits inside its element's rectangle.
#include <optional>
#include <string_view>

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// "UpperLeft" .. "LowerRight"; nullopt for any other name.
std::optional<TextAnchor> ParseTextAnchor(std::string_view name);

}  // namespace engine
