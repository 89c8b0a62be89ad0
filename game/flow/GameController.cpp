#include "game/flow/GameController.h"

#include "backend/controller/TavGmControllerBase.h"
#include "foundation/log/TavLog.h"
#include "game/stats/PlayerStats.h"
#include "game/stats/player/PlayerData.h"
#include "navigation/Nav.h"
#include "navigation/PanelManager.h"

namespace Game::Scripts {
namespace {

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("GameController", TarvoLog::DebugLevels::Info);
  return log;
}

}  // namespace

void GameController::OnAwake() {
  VelStats::PlayerStats::Initialize(PlayerData::Stats());
  // The loading panel covers the start-up until the first level is ready.
  if (TarvoNavigation::PanelManager* panels = TarvoNavigation::Nav::Panel()) panels->Open("LoadingPanel");
  // Ready means remote settings are usable: the backend's, the stored copy, or the defaults when
  // neither can be had, so the game also starts without a network.
  TarvoGM::TavGmControllerBase::DoAfterInitialized([] { Log().Info("Game is ready"); });
}

void GameController::OnApplicationPause(bool paused) {
  if (paused) VelStats::PlayerStats::SaveDirtyStats();
}

void GameController::OnApplicationQuit() { VelStats::PlayerStats::SaveDirtyStats(); }

}  // namespace Game::Scripts
