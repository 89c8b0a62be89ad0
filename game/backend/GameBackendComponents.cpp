/*
 * Maps the scene name "TavGmController" to its component type in the engine's component registry.
 */
#include "game/backend/GameBackendComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/backend/TavGmController.h"

namespace TarvoGames {

void RegisterGameBackendComponents() { engine::ComponentRegistry::Register<TavGmController>("TavGmController"); }

}  // namespace TarvoGames
