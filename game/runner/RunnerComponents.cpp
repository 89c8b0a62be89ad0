/*
 * Ties the runner's component classes to the type names that authored JSON uses for them.
 */
#include "game/runner/RunnerComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/runner/BoxCollectable.h"
#include "game/runner/BwLevelBehaviour.h"
#include "game/runner/LookAtBehaviour.h"
#include "game/runner/MoneyCollectable.h"
#include "game/runner/ObstacleBehaviour.h"
#include "game/runner/Patrol.h"
#include "game/runner/RunnerPlayerBehaviour.h"
#include "game/runner/SplineMovementController.h"

namespace Game::Scripts {

// Each string has to equal the "type" value in the level data, so renaming a class must not change
// its string. BaseCollectableBehaviour is left out because it is abstract; its fields are read
// through the two collectables derived from it.
void RegisterRunnerComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<BwLevelBehaviour>("BwLevelBehaviour");
  ComponentRegistry::Register<RunnerPlayerBehaviour>("RunnerPlayerBehaviour");
  ComponentRegistry::Register<SplineMovementController>("SplineMovementController");
  ComponentRegistry::Register<LookAtBehaviour>("LookAtBehaviour");
  ComponentRegistry::Register<Patrol>("Patrol");
  ComponentRegistry::Register<BoxCollectable>("BoxCollectable");
  ComponentRegistry::Register<MoneyCollectable>("MoneyCollectable");
  ComponentRegistry::Register<ObstacleBehaviour>("ObstacleBehaviour");
}

}  // namespace Game::Scripts
