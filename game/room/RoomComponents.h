#pragma once
// game/room/RoomComponents.h — registers the room's component types by the names templates use.

namespace Game::Scripts {

// "ItemBehaviour", "BoxBehaviour", "InventoryController", "RoomBoxLocationController",
// "LocationBehaviour", "ShelfController", "SellOrKeepMenuBehaviour", "HandController",
// "FoamBehaviour", "FocusPointBehaviour"
void RegisterRoomComponents();

}  // namespace Game::Scripts
