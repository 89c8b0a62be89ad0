#pragma once
// game/room/BoxAnimType.h — the box animator's triggers; each trigger is named exactly as its value.
namespace Game::Scripts {

enum class BoxAnimType { Default = 0, Closing = 1, Disappear = 2, Opening = 3, OpeningSquish = 4 };

inline const char* BoxAnimTypeName(BoxAnimType type) {
  switch (type) {
    case BoxAnimType::Default: return "Default";
    case BoxAnimType::Closing: return "Closing";
    case BoxAnimType::Disappear: return "Disappear";
    case BoxAnimType::Opening: return "Opening";
    case BoxAnimType::OpeningSquish: return "OpeningSquish";
  }
  return "Default";
}

}  // namespace Game::Scripts
