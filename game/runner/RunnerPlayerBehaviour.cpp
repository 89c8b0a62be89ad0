/*
 * Turns the trigger event at the end of the run into a fixed hand-over. OnTriggerEnter passes the
 * entering body to OnBodyEntered, whose tag check leads to EndRun; that does the immediate steps
 * and schedules AfterHandOver, which chooses between hint and completion. The pointer subscription
 * is a one-shot: OnEnable arms it for the start hint and AfterHandOver arms it again, so the next
 * press also closes the look-around hint.
 */
#include "game/runner/RunnerPlayerBehaviour.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "foundation/routines/CoroutineController.h"
#include "game/flow/InGameController.h"
#include "game/room/AnimationController.h"
#include "game/room/HandController.h"
#include "game/room/InputController.h"
#include "game/room/InventoryController.h"
#include "game/room/LevelEvents.h"
#include "game/runner/BwLevelBehaviour.h"
#include "game/runner/SplineMovementController.h"
#include "game/screens/TutorialController.h"

namespace Game::Scripts {
namespace {

// The level object the character is set down in: the level being played, or (in a level built
// outside the game flow) the nearest level above the character.
LevelBehaviour* CurrentLevelOf(const engine::GameObject& player) {
  // The game flow's level wins over the parent search; the search is reached when there is no flow
  // controller or it holds no level.
  if (InGameController* inGame = InGameController::Instance(); inGame != nullptr && inGame->CurrentLevel() != nullptr)
    return inGame->CurrentLevel();
  return player.GetComponentInParent<LevelBehaviour>();
}

// The hands that take over: on the character itself, or those of the level's room.
HandController* HandOf(const engine::GameObject& player, const LevelBehaviour* level) {
  if (auto* hand = player.GetComponent<HandController>()) return hand;
  return level == nullptr ? nullptr : level->GetGameObject().GetComponentInChildren<HandController>(true);
}

}  // namespace

engine::Sink<> RunnerPlayerBehaviour::RunnerEnded() { return LevelEvents::RunnerEnded(); }

void RunnerPlayerBehaviour::ReadFields(engine::FieldReader& fields) {
  fields.Ref("movementController", _movementController);
}

void RunnerPlayerBehaviour::SubscribePointerDown() {
  _pointerDown = engine::Connect(InputController::PointerDown(), [this](glm::vec2) { OnPointerDown(); });
}

void RunnerPlayerBehaviour::OnPointerDown() {
  // Dropping the connection inside its own handler makes this fire once; later presses go unheard
  // until SubscribePointerDown runs again.
  _pointerDown.Reset();
  if (TutorialController* tutorials = TutorialController::Instance()) tutorials->StopActiveTutorial();
}

void RunnerPlayerBehaviour::OnTriggerEnter(engine::Collider& other) { OnBodyEntered(other.GetGameObject()); }

void RunnerPlayerBehaviour::OnBodyEntered(engine::GameObject& other) {
  if (other.CompareTag(_runnerEndTag)) EndRun();
}

void RunnerPlayerBehaviour::EndRun() {
  engine::GameObject& player = GetGameObject();
  LevelBehaviour* level = CurrentLevelOf(player);
  if (level != nullptr) player.SetParent(&level->GetGameObject(), true);
  // Disabling the controller runs its OnDisable, which drops the press and drag subscriptions, so
  // drags stop steering the body before the hands are activated.
  if (SplineMovementController* movement = _movementController.Get()) movement->SetEnabled(false);
  LevelEvents::RaiseRunnerEnded();
  if (HandController* hand = HandOf(player, level)) hand->Activate();
  if (InventoryController* inventory = InventoryController::Instance()) inventory->PlaceAllBox();
  if (auto* animation = player.GetComponentInChildren<AnimationController>(true))
    animation->PlayAnimation(AnimationType::Idle);
  // The callback runs a second later, when the level may already be torn down, so it holds a Ref
  // and does nothing if the character is gone.
  engine::Ref<RunnerPlayerBehaviour> self(this);
  TarvoCoroutine::CoroutineController::DoAfterGivenTime(
      HandOverDelay,
      [self] {
        if (RunnerPlayerBehaviour* runner = self.Get()) runner->AfterHandOver();
      },
      std::nullopt, TarvoCoroutine::IfExists::Refuse, engine::TimeMode::Unscaled);
}

void RunnerPlayerBehaviour::AfterHandOver() {
  InventoryController* inventory = InventoryController::Instance();
  if (inventory != nullptr && inventory->HasBoxToOpen()) {
    if (TutorialController* tutorials = TutorialController::Instance())
      tutorials->Play(TutorialType::Drag, {}, LookAroundHint, 1.0f);
    SubscribePointerDown();
    return;
  }
  // Reached when no box waits to be opened. A missing level, or one that is not a
  // BwLevelBehaviour, fails the cast and nothing is completed.
  if (auto* level = dynamic_cast<BwLevelBehaviour*>(CurrentLevelOf(GetGameObject()))) level->LevelComplete(true, 1.0f);
}

}  // namespace Game::Scripts
