#pragma once
// game/screens/ILeaderboardTableElement.h — what the game-over panel asks of the leaderboard
// table it can show instead of the emoji. The leaderboard's table component implements it; the
// panel finds it on the object its layout names, so this module needs nothing of the leaderboard.
#include <functional>

namespace Game::Scripts {

class ILeaderboardTableElement {
 public:
  virtual ~ILeaderboardTableElement() = default;

  virtual void Initialize() = 0;
  virtual void UpdateLeaderboard() = 0;
  virtual void PlayUpdateAnimation(std::function<void()> onComplete) = 0;
  // Puts the competitors' frame back to where an opening starts from.
  virtual void ResetCompetitorsFrame() = 0;
};

}  // namespace Game::Scripts
