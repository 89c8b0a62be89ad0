#pragma once
// game/room/HandAnimType.h — the hands' animator triggers, named exactly as the values.
#include <string_view>

namespace Game::Scripts {

enum class HandAnimType { Idle = 0, Catch = 1, Cut = 2 };

inline std::string_view HandAnimTypeName(HandAnimType type) {
  switch (type) {
    case HandAnimType::Catch: return "Catch";
    case HandAnimType::Cut: return "Cut";
    case HandAnimType::Idle: break;
  }
  return "Idle";
}

}  // namespace Game::Scripts
