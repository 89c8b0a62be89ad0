#pragma once
// game/runner/RunnerComponents.h — registers the runner's component types by the names levels use:
// "BwLevelBehaviour", "RunnerPlayerBehaviour", "SplineMovementController", "LookAtBehaviour",
// "Patrol", "BoxCollectable", "MoneyCollectable", "ObstacleBehaviour".
namespace Game::Scripts {
void RegisterRunnerComponents();
}
