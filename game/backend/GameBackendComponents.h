#pragma once
// game/backend/GameBackendComponents.h — registers the game's backend component types by the names
// scenes use.

namespace TarvoGames {

// "TavGmController"
void RegisterGameBackendComponents();

}  // namespace TarvoGames
