#include "game/flow/GameController.h"

#include "game/stats/PlayerStats.h"
#include "game/stats/player/PlayerData.h"

namespace Game::Scripts {

void GameController::OnAwake() { VelStats::PlayerStats::Initialize(PlayerData::Stats()); }

void GameController::OnApplicationPause(bool paused) {
  if (paused) VelStats::PlayerStats::SaveDirtyStats();
}

void GameController::OnApplicationQuit() { VelStats::PlayerStats::SaveDirtyStats(); }

}  // namespace Game::Scripts
