/*
 * Gives the hint kinds fixed numbers, which scene files write as plain integers, and readable
 * names for log messages.
 */
#pragma once
// game/screens/TutorialType.h — the kinds of animated hint.
#include <string>

namespace Game::Scripts {

enum class TutorialType { Tap = 0, Drag = 1, Hold = 2 };

inline std::string ToString(TutorialType type) {
  switch (type) {
    case TutorialType::Tap: return "Tap";
    case TutorialType::Drag: return "Drag";
    case TutorialType::Hold: return "Hold";
  }
  // A scene can author a number outside the enum; 7 comes out as "7".
  return std::to_string(static_cast<int>(type));
}

}  // namespace Game::Scripts
