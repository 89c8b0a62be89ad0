#include "game/flow/GameController.h"

#include <cstdint>
#include <limits>

#include "analytics/TavAnalyticsController.h"
#include "backend/controller/TavGmControllerBase.h"
#include "backend/core/TavGm.h"
#include "backend/progress/TavGmPlayerProgress.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Input.h"
#include "foundation/log/TavLog.h"
#include "game/flow/CrossfadeBehaviour.h"
#include "game/flow/GameContentTypes.h"
#include "game/flow/InGameController.h"
#include "game/screens/CurrencyElement.h"
#include "game/screens/InGamePanel.h"
#include "game/screens/LoadingPanel.h"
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

// The controller's run state: a second Runtime starts uninitialized, with no handler of the first.
struct GameControllerState {
  bool isInitialized = false;
  engine::Signal<bool> initialized;
  engine::Signal<> insufficientFundOccured;
};

GameControllerState& State() { return engine::Runtime::Current().Service<GameControllerState>(); }

}  // namespace

engine::Sink<bool> GameController::Initialized() { return State().initialized.Sink(); }

engine::Sink<> GameController::InsufficientFundOccured() { return State().insufficientFundOccured.Sink(); }

bool GameController::IsInitialized() {
  if (!engine::Runtime::Exists()) return false;
  const GameControllerState* state = engine::Runtime::Current().FindService<GameControllerState>();
  return state != nullptr && state->isInitialized;
}

void GameController::SetIsInitialized(bool value) {
  GameControllerState& state = State();
  if (state.isInitialized == value) return;
  state.isInitialized = value;
  state.initialized.Raise(value);
}

void GameController::DoAfterInitialized(std::function<void()> action) {
  if (action)
    engine::DoWhenReady(
        Initialized(), [] { return IsInitialized(); }, std::move(action));
}

void GameController::InsufficientFunds() { State().insufficientFundOccured.Raise(); }

void GameController::OnAwake() {
  VelStats::PlayerStats::Initialize(PlayerData::Stats());
  engine::Input::SetMultiTouchEnabled(false);
  // The currency bars shake when a purchase fails; screens cannot see this controller, so the
  // event is handed to them.
  CurrencyElement::SetInsufficientFundSource(InsufficientFundOccured());
  // The loading panel covers the start-up until the first level is ready.
  if (TarvoNavigation::PanelManager* panels = TarvoNavigation::Nav::Panel())
    panels->Open(GameContentTypes::LoadingPanel);
  engine::Ref<GameController> self(this);
  WaitForBackend([self] {
    Log().Info("Game is ready");
    if (GameController* controller = self.Get()) controller->InitializeGame();
  });
}

void GameController::WaitForBackend(std::function<void()> ready) {
  // Ready means remote settings are usable: the backend's, the stored copy, or the defaults when
  // neither can be had.
  TarvoGM::TavGmControllerBase::DoAfterInitialized(std::move(ready));
}

void GameController::InitializeGame() {
  SetIsInitialized(true);
  // The loading bar runs to its end while the cover fades in over it.
  if (TarvoNavigation::PanelManager* panels = TarvoNavigation::Nav::Panel())
    if (auto* loading = dynamic_cast<LoadingPanel*>(panels->GetDefinition(GameContentTypes::LoadingPanel)))
      loading->FinishLoading();
  LoadMiniGame();
}

void GameController::EndCover() {
  if (CrossfadeBehaviour* cover = CrossfadeBehaviour::Instance()) cover->EndTransition(nullptr);
}

void GameController::LoadMiniGame() {
  auto buildLevel = [] {
    InGameController* inGame = InGameController::Instance();
    // A level that cannot be built stops the cycle here rather than retrying every frame; the
    // cover is lifted so the screen does not stay blank.
    if (inGame == nullptr || !inGame->Initialize([] { EndCover(); })) EndCover();
  };
  if (CrossfadeBehaviour* cover = CrossfadeBehaviour::Instance()) {
    cover->BeginTransition(buildLevel);
  } else {
    engine::log::Error("No CrossfadeBehaviour in the scene; the level changes uncovered");
    buildLevel();
  }
  _gameStarted = engine::Connect(InGameController::GameStarted(), [this] { OnGameStarted(); });
  _gameEnded = engine::Connect(InGameController::GameEnded(), [this](bool success) { OnGameEnded(success); });
  _levelRestarted = engine::Connect(InGamePanel::LevelRestarted(), [this](bool success) { OnGameEnded(success); });
}

void GameController::OnGameStarted() {
  _gameStarted.Reset();
  StartProgressTracking();
}

void GameController::OnGameEnded(bool success) {
  _gameEnded.Reset();
  _levelRestarted.Reset();
  PlayerData& player = PlayerData::Instance();
  if (!player.FirstLevelCompleted()) {
    ReportFirstLevelCompleted();
    player.SetFirstLevelCompleted(true);
  }
  StopProgressTracking(success);
  const std::int32_t level = player.PlayerLevel();
  Log().Info("Level " + std::to_string(level) + (success ? " succeeded" : " failed"));
  if (success && level < std::numeric_limits<std::int32_t>::max()) player.SetPlayerLevel(level + 1);
  if (InGameController* inGame = InGameController::Instance()) inGame->Dispose();
  if (TarvoNavigation::PanelManager* panels = TarvoNavigation::Nav::Panel()) panels->Close();
  LoadMiniGame();
}

void GameController::StartProgressTracking() {
  if (TarvoGM::TavGmPlayerProgress* progress = TarvoGM::TavGm::PlayerProgress()) progress->StartProgress();
}

void GameController::StopProgressTracking(bool success) {
  // The backend's statuses: 1 the player succeeded, 0 the player failed.
  if (TarvoGM::TavGmPlayerProgress* progress = TarvoGM::TavGm::PlayerProgress())
    progress->StopProgress(success ? 1 : 0);
}

// Runs once per player, after the first level end, won or lost.
void GameController::ReportFirstLevelCompleted() {
  TarvoAnalytics::TavAnalyticsController::ReportFirstLevelCompleted();
}

void GameController::OnApplicationPause(bool paused) {
  if (paused) VelStats::PlayerStats::SaveDirtyStats();
}

void GameController::OnApplicationQuit() { VelStats::PlayerStats::SaveDirtyStats(); }

}  // namespace Game::Scripts
