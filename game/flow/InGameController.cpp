/*
 * Runs one level from load to result. Initialize picks a name from the player level and builds it;
 * the level's own callback then opens the in-game panel, subscribes to the level's end and raises
 * GameStarted. A Completed event leads through EndGame to a delayed routine that shows the reward
 * panel, whose completion raises GameEnded. A restart skips that path and only drops the
 * subscriptions. The level object stays alive after its end until Dispose is called.
 */
#include "game/flow/InGameController.h"

#include <random>

#include "engine/core/Assets.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "foundation/log/TavLog.h"
#include "foundation/routines/CoroutineController.h"
#include "game/flow/GameContentTypes.h"
#include "game/screens/GameOverPanelParams.h"
#include "game/screens/InGamePanel.h"
#include "game/screens/TutorialController.h"
#include "game/stats/player/PlayerData.h"
#include "navigation/Nav.h"
#include "navigation/PanelManager.h"

namespace Game::Scripts {
namespace {

engine::Signal<> gameStartedSignal;
engine::Signal<bool> gameEndedSignal;

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("InGameController", TarvoLog::DebugLevels::Info);
  return log;
}

// Both bounds are inclusive, so the draw has ten equally likely results, 10 to 19.
std::int32_t DrawEarnedCoin() {
  return std::uniform_int_distribution<std::int32_t>(
      InGameController::MinEarnedCoin, InGameController::MaxEarnedCoin)(engine::Random::Generator("reward"));
}

}  // namespace

engine::Sink<> InGameController::GameStarted() { return gameStartedSignal.Sink(); }

engine::Sink<bool> InGameController::GameEnded() { return gameEndedSignal.Sink(); }

void InGameController::ReadFields(engine::FieldReader& fields) { fields.Field("levels", _levelList); }

// The handlers capture this, so they must be disconnected before the controller goes away.
void InGameController::OnDestroy() { UnRegisterEvents(); }

std::optional<std::size_t> InGameController::GetLevelToLoad(std::int32_t playerLevel) const {
  if (_levelList.empty()) return std::nullopt;
  // Player levels start at 1; a stored value below that still picks a valid name.
  const auto count = static_cast<std::int64_t>(_levelList.size());
  // With three names, player level 3 gives index 2 and level 4 wraps to 0. Level 0 gives -1, which
  // the next line turns into 2. The 64-bit signed arithmetic keeps the subtraction from
  // overflowing and the remainder from being computed unsigned.
  std::int64_t index = (static_cast<std::int64_t>(playerLevel) - 1) % count;
  if (index < 0) index += count;
  return static_cast<std::size_t>(index);
}

bool InGameController::Initialize(std::function<void()> callback) {
  const std::int32_t playerLevel = PlayerData::Instance().PlayerLevel();
  const std::optional<std::size_t> first = GetLevelToLoad(playerLevel);
  if (!first) {
    engine::log::Error("InGameController has no level names; no level can be loaded");
    return false;
  }
  // A level that cannot be built is skipped for the next one in the list, so one broken file never
  // leaves the player in front of a cover; the player level stays what it is.
  for (std::size_t tried = 0; tried < _levelList.size(); ++tried) {
    // The search wraps and tries each index once: with three names and a first index of 2, the
    // order is 2, 0, 1.
    const std::string path = std::string(LevelPathPrefix) + _levelList[(*first + tried) % _levelList.size()];
    if (LevelBehaviour* level = BuildLevel(path, playerLevel)) {
      StartLevel(*level, std::move(callback));
      return true;
    }
  }
  return false;
}

LevelBehaviour* InGameController::BuildLevel(const std::string& path, std::int32_t playerLevel) {
  std::string error;
  engine::GameObject* level = engine::Assets::Instantiate(path, nullptr, &error);
  if (level == nullptr) {
    engine::log::Error("Level " + path + " for player level " + std::to_string(playerLevel) +
                       " could not be loaded: " + error);
    return nullptr;
  }
  auto* behaviour = level->GetComponentInChildren<LevelBehaviour>(true);
  if (behaviour == nullptr) {
    engine::log::Error("Level " + path + " has no LevelBehaviour; it is removed again");
    // The object is already instantiated at this point, so returning without destroying it would
    // leave it in the scene beside the next candidate.
    engine::Runtime::Current().Destroy(*level);
    return nullptr;
  }
  // Set only after both checks have passed, so Dispose and CurrentLevel never refer to a rejected
  // candidate.
  _currentLevelObject = level;
  _currentLevel = behaviour;
  Log().Info("Level loaded: " + path);
  return behaviour;
}

void InGameController::StartLevel(LevelBehaviour& level, std::function<void()> callback) {
  // Initialize is virtual and may call back later, so the lambda holds a Ref instead of this. If
  // the controller is gone by then, neither the panel change nor the caller's callback happens.
  engine::Ref<InGameController> self(this);
  level.Initialize([self, callback = std::move(callback)] {
    InGameController* controller = self.Get();
    if (controller == nullptr) return;
    if (TarvoNavigation::PanelManager* panels = TarvoNavigation::Nav::Panel())
      panels->ChangePanel(GameContentTypes::InGamePanel);
    // The panel is changed first, so GameStarted handlers run after that request; the caller's
    // callback comes last, when the level already counts as started.
    controller->StartGame();
    if (callback) callback();
  });
}

// With no level held this destroys nothing, so calling it twice is harmless.
void InGameController::Dispose() {
  if (engine::GameObject* level = _currentLevelObject.Get()) engine::Runtime::Current().Destroy(*level);
  _currentLevelObject = nullptr;
  _currentLevel = nullptr;
}

void InGameController::StartGame() {
  // Subscribing before the event is raised means that an end reported by a GameStarted handler is
  // still heard.
  RegisterEvents();
  Log().Info("Level started");
  gameStartedSignal.Raise();
}

void InGameController::RegisterEvents() {
  UnRegisterEvents();  // a level never holds two subscriptions to the same end
  _levelCompleted =
      engine::Connect(LevelBehaviour::Completed(), [this](bool isSuccess) { OnLevelCompleted(isSuccess); });
  _levelRestarted =
      engine::Connect(InGamePanel::LevelRestarted(), [this](bool isSuccess) { OnLeveleRestart(isSuccess); });
}

void InGameController::UnRegisterEvents() {
  _levelCompleted.Reset();
  _levelRestarted.Reset();
}

void InGameController::OnLevelCompleted(bool isSuccess) {
  EndGame(isSuccess);
  // A hint of the finished level must not stay over the game-over panel.
  if (auto* tutorials = engine::Runtime::Current().FindObjectOfType<TutorialController>(true))
    tutorials->StopActiveTutorial();
}

// No wait, reward or GameEnded follows a restart. Dropping both subscriptions leaves a Completed
// event without a handler here until the next StartGame.
void InGameController::OnLeveleRestart(bool /*isSuccess*/) { UnRegisterEvents(); }

void InGameController::EndGame(bool success) {
  // Unsubscribing first lets only one end count: a second Completed during the wait cannot start
  // another routine and pay out twice.
  UnRegisterEvents();
  Log().Info(success ? "Level completed" : "Level failed");
  TarvoCoroutine::CoroutineController::StartCoroutine(EndGameRoutine(success));
}

engine::Routine InGameController::EndGameRoutine(bool success) {
  engine::Wait wait = engine::WaitForSeconds(1.0f);
  co_yield std::move(wait);
  engine::log::Info("GameoverPanel");
  const std::int32_t earnedCoin = DrawEarnedCoin();
  TarvoNavigation::PanelManager* panels = TarvoNavigation::Nav::Panel();
  if (panels == nullptr || panels->GetDefinition(GameContentTypes::GameOverPanel) == nullptr) {
    // Without the panel nobody would ever report the coins as collected: end the level here.
    engine::log::Error("No GameOverPanel in the scene; the level ends without it");
    gameEndedSignal.Raise(success);
    co_return;
  }
  // The panel may run this action long after the routine has finished, so the result is captured
  // by value.
  auto params =
      std::make_shared<GameOverPanelParams>(success, earnedCoin, [success] { gameEndedSignal.Raise(success); });
  panels->ChangePanel(std::move(params));
}

}  // namespace Game::Scripts
