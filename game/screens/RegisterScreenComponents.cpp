#include "game/screens/RegisterScreenComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/screens/LoadingIndicator.h"
#include "game/screens/LoadingPanel.h"

namespace Game::Scripts {

void RegisterScreenComponents() {
  engine::ComponentRegistry::Register<LoadingPanel>("LoadingPanel");
  engine::ComponentRegistry::Register<LoadingIndicator>("LoadingIndicator");
}

}  // namespace Game::Scripts
