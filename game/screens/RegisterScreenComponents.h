#pragma once
// game/screens/RegisterScreenComponents.h — makes the game screens nameable in scene files.
namespace Game::Scripts {

void RegisterScreenComponents();

}  // namespace Game::Scripts
