#pragma once
// game/screens/GameOverPanelParams.h — what the game-over panel is opened with.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "navigation/models/PanelParams.h"

namespace Game::Scripts {

class GameOverPanelParams : public TarvoNavigation::Models::PanelParams {
 public:
  static constexpr std::int32_t RandomEarnedCoin = -1;  // the panel picks the amount itself

  GameOverPanelParams(bool isSuccess, std::int32_t earnedCoin, std::function<void()> onCompleted)
      : PanelParams("GameOverPanel"),
        IsSuccess(isSuccess),
        EarnedCoin(earnedCoin),
        OnCompleted(std::move(onCompleted)) {}

  std::shared_ptr<PanelParams> CreateShallowCopy() const override {
    return std::make_shared<GameOverPanelParams>(*this);
  }
  std::string ToString() const override { return "GameOverPanelParams(" + ContentType + ")"; }

  bool IsSuccess = false;             // the level was won
  std::int32_t EarnedCoin = 0;        // coins earned in the level; RandomEarnedCoin: 10 or 20
  std::function<void()> OnCompleted;  // once the coins have been collected

  GameOverPanelParams(const GameOverPanelParams&) = default;
  GameOverPanelParams& operator=(const GameOverPanelParams&) = default;
};

using GameOverPanelParamsPtr = std::shared_ptr<GameOverPanelParams>;

}  // namespace Game::Scripts
