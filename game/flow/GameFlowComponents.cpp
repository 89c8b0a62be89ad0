#include "game/flow/GameFlowComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/flow/GameController.h"

namespace Game::Scripts {

void RegisterGameFlowComponents() { engine::ComponentRegistry::Register<GameController>("GameController"); }

}  // namespace Game::Scripts
