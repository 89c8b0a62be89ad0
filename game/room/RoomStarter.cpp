#include "game/room/RoomStarter.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/room/HandController.h"
#include "game/room/InventoryController.h"
#include "game/stats/PlayerStats.h"
#include "game/stats/player/PlayerData.h"

namespace Game::Scripts {

void RoomStarter::ReadFields(engine::FieldReader& fields) { fields.Field("boxes", _boxes); }

void RoomStarter::Awake() {
  // Without the game controller nobody else loads the player's saved state; the inventory reads
  // it as soon as it wakes, so this comes first (the starter sits above the room).
  if (!VelStats::PlayerStats::HasStat("InventoryList")) VelStats::PlayerStats::Initialize(PlayerData::Stats());
}

void RoomStarter::Start() {
  InventoryController* inventory = InventoryController::Instance();
  if (inventory == nullptr) return;
  const auto& owned = inventory->InventoryList();
  const bool ownsBoxes =
      std::any_of(owned.begin(), owned.end(), [](const Inventory& record) { return record.IsContainer; });
  if (!ownsBoxes && inventory->ItemData() != nullptr) {
    for (int id : _boxes) {
      if (!inventory->ItemData()->HasItem(id)) {
        engine::log::Error(fmt::format("RoomStarter: the item catalogue has no item {}; that box is left out", id));
        continue;
      }
      Item box = inventory->ItemData()->GetItemInfo(id);
      box.SetIsContainer(true);
      inventory->AddItem(box);
    }
  }
  inventory->PlaceAllBox();
  if (auto* hand = engine::Runtime::Current().FindObjectOfType<HandController>()) hand->Activate();
}

}  // namespace Game::Scripts
