#pragma once
// game/flow/GameFlowComponents.h — registers the game-flow component types by the names scenes use.

namespace Game::Scripts {

// "GameController", "InGameController", "CrossfadeBehaviour", "ConfettiBehaviour",
// "LevelBehaviour"
void RegisterGameFlowComponents();

}  // namespace Game::Scripts
