#pragma once
// game/screens/CoinBarPos.h — which side of the screen the currency bar has slid to.
#include <cstdint>

namespace Game::Scripts {

enum class CoinBarPos : std::int32_t {
  None = 0,
  CoinBarLeft = 1,
  CoinBarRight = 2,
};

}  // namespace Game::Scripts
