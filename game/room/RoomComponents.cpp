/*
 * Ties the room's component classes to the type names used in JSON, in one function that the
 * program calls to make them available. Each line pairs a class with a string, and the string is
 * what templates depend on: a class can be renamed freely, but changing its string breaks the
 * templates that use it.
 */
#include "game/room/RoomComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/room/AnimationController.h"
#include "game/room/BoxBehaviour.h"
#include "game/room/CameraRig.h"
#include "game/room/FloatingTextElement.h"
#include "game/room/FloatingTextSpawnController.h"
#include "game/room/FoamBehaviour.h"
#include "game/room/FocusPointBehaviour.h"
#include "game/room/HandAnimationController.h"
#include "game/room/HandController.h"
#include "game/room/InputController.h"
#include "game/room/InventoryController.h"
#include "game/room/ItemBehaviour.h"
#include "game/room/LevelEndButton.h"
#include "game/room/LocationBehaviour.h"
#include "game/room/MoneyPlacer.h"
#include "game/room/RoomBoxLocationController.h"
#include "game/room/RoomStarter.h"
#include "game/room/SellOrKeepMenuBehaviour.h"
#include "game/room/ShelfController.h"
#include "game/room/StackMoneyController.h"

namespace Game::Scripts {

// A new room component needs its header included above and a line here. Plain helpers that are not
// components, such as LevelEvents, have no entry.
void RegisterRoomComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<ItemBehaviour>("ItemBehaviour");
  ComponentRegistry::Register<BoxBehaviour>("BoxBehaviour");
  ComponentRegistry::Register<FoamBehaviour>("FoamBehaviour");
  ComponentRegistry::Register<FocusPointBehaviour>("FocusPointBehaviour");
  ComponentRegistry::Register<InventoryController>("InventoryController");
  // Singleton components are registered in the same way as ordinary ones.
  ComponentRegistry::Register<RoomBoxLocationController>("RoomBoxLocationController");
  // Templates put this on the places that RoomBoxLocationController lists under "boxLocations".
  ComponentRegistry::Register<LocationBehaviour>("LocationBehaviour");
  ComponentRegistry::Register<ShelfController>("ShelfController");
  ComponentRegistry::Register<SellOrKeepMenuBehaviour>("SellOrKeepMenuBehaviour");
  ComponentRegistry::Register<HandController>("HandController");
  ComponentRegistry::Register<InputController>("InputController");
  ComponentRegistry::Register<HandAnimationController>("HandAnimationController");
  ComponentRegistry::Register<AnimationController>("AnimationController");
  ComponentRegistry::Register<CameraRig>("CameraRig");
  // Needed only by scenes that play the room without a run before it.
  ComponentRegistry::Register<RoomStarter>("RoomStarter");
  ComponentRegistry::Register<LevelEndButton>("LevelEndButton");
  ComponentRegistry::Register<StackMoneyController>("StackMoneyController");
  ComponentRegistry::Register<MoneyPlacer>("MoneyPlacer");
  ComponentRegistry::Register<FloatingTextSpawnController>("FloatingTextSpawnController");
  ComponentRegistry::Register<FloatingTextElement>("FloatingTextElement");
  ComponentRegistry::Register<AnimationController>("AnimationController");
}

}  // namespace Game::Scripts
