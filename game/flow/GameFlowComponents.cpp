/*
 * Ties each type name found in scene data to the component class created for it. The strings are
 * part of the scene format: a class can be renamed freely, but changing a string breaks scenes
 * that use it.
 */
#include "game/flow/GameFlowComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/flow/ConfettiBehaviour.h"
#include "game/flow/CrossfadeBehaviour.h"
#include "game/flow/GameController.h"
#include "game/flow/InGameController.h"
#include "game/flow/LevelBehaviour.h"

namespace Game::Scripts {

void RegisterGameFlowComponents() {
  engine::ComponentRegistry::Register<GameController>("GameController");
  engine::ComponentRegistry::Register<InGameController>("InGameController");
  engine::ComponentRegistry::Register<CrossfadeBehaviour>("CrossfadeBehaviour");
  engine::ComponentRegistry::Register<ConfettiBehaviour>("ConfettiBehaviour");
  engine::ComponentRegistry::Register<LevelBehaviour>("LevelBehaviour");
}

}  // namespace Game::Scripts
