/*
 * Registers the two helper components under the type names scene files use, which must happen
 * before such scenes are loaded.
 */
#include "game/screens/RegisterScreenHelperComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/screens/FakeCursor.h"
#include "game/screens/UIScaleUtility.h"

namespace Game::Scripts {

void RegisterScreenHelperComponents() {
  engine::ComponentRegistry::Register<UIScaleUtility>("UIScaleUtility");
  engine::ComponentRegistry::Register<FakeCursor>("FakeCursor");
}

}  // namespace Game::Scripts
