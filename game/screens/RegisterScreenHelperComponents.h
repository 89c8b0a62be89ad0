#pragma once
// game/screens/RegisterScreenHelperComponents.h — makes the screen helpers known to scene files.
namespace Game::Scripts {
void RegisterScreenHelperComponents();
}
