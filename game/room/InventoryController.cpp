#include "game/room/InventoryController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/room/HandController.h"
#include "game/room/InventoryText.h"
#include "game/room/ItemBehaviour.h"
#include "game/room/RoomBoxLocationController.h"
#include "game/room/SellOrKeepMenuBehaviour.h"
#include "game/room/ShelfController.h"
#include "game/stats/player/PlayerData.h"

namespace Game::Scripts {
namespace {

engine::Signal<int> moneyAddedSignal;
engine::Signal<int> moneyLostSignal;

constexpr float KeptItemScale = 0.2f;

int Saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

engine::Sink<int> InventoryController::MoneyAdded() { return moneyAddedSignal.Sink(); }

engine::Sink<int> InventoryController::MoneyLost() { return moneyLostSignal.Sink(); }

void InventoryController::ReadFields(engine::FieldReader& fields) {
  std::string path;
  fields.Required("itemDataSo", path);
  std::string error;
  _itemDataSo = ItemDataSO::Load(path, &error);
  if (!_itemDataSo) fields.Fail("itemDataSo", error);
}

void InventoryController::Initialize() {
  LoadData();
  RoomBoxLocationController* room = RoomBoxLocationController::Instance();
  const int freeLocations = room != nullptr ? room->GetFreeLocationCount() : 0;
  _roomFreeLocation = freeLocations - BoxCount();
}

void InventoryController::LoadData() {
  const std::string saved = PlayerData::Instance().InventoryList();
  std::string error;
  std::optional<std::vector<Inventory>> records = InventoryText::Parse(saved, &error);
  if (records && _itemDataSo) {
    for (const Inventory& record : *records) {
      if (_itemDataSo->HasItem(record.ItemId)) continue;
      error = fmt::format("the item catalogue has no item {}", record.ItemId);
      records.reset();
      break;
    }
  }
  _inventoryList.clear();
  if (records) {
    for (const Inventory& record : *records) {
      if (!record.IsContainer) PlaceKeptItem(record.ItemId);
      _inventoryList.push_back(record);
    }
  } else {
    // Nothing is written back here, so the saved text survives until the player's next change.
    engine::log::Error(
        fmt::format("InventoryController: the saved \"InventoryList\" cannot be read ({}); "
                    "the level starts without boxes or kept items",
                    error));
  }
  _money = PlayerData::Instance().CurrencyAmount();
}

void InventoryController::PlaceKeptItem(int id) {
  if (!_itemDataSo) {
    engine::log::Error("InventoryController: no item catalogue is set, so kept items cannot be shown");
    return;
  }
  const ItemSO* itemSo = nullptr;
  engine::GameObject* holder = _itemDataSo->GetItem(id, itemSo, false);
  if (holder == nullptr) return;
  // Built objects belong to the level, so a full shelf or room never leaves them behind for the next one.
  holder->SetParent(&GetGameObject());
  holder->GetTransform().SetLocalScale(glm::vec3(KeptItemScale));
  if (holder->ChildCount() > 0) holder->Child(0).GetTransform().SetLocalPosition(glm::vec3(0.0f));
  if (ShelfController* shelf = ShelfController::Instance()) shelf->PlaceItem(holder->GetTransform());
}

void InventoryController::SaveData() { PlayerData::Instance().SetInventoryList(InventoryText::Format(_inventoryList)); }

void InventoryController::RegisterEvents() {
  _subscriptions.clear();
  _subscriptions.push_back(engine::Connect(ItemBehaviour::ItemKept(), [this](Item& item) { OnItemKeep(item); }));
  _subscriptions.push_back(
      engine::Connect(SellOrKeepMenuBehaviour::SellButtonClicked(), [this](Item& item) { OnItemSell(item); }));
  _subscriptions.push_back(
      engine::Connect(SellOrKeepMenuBehaviour::KeepButtonClicked(), [this](Item& item) { OnItemKeep(item); }));
}

void InventoryController::UnregisterEvents() { _subscriptions.clear(); }

void InventoryController::PlaceAllBox() {
  if (!_itemDataSo) {
    engine::log::Error("InventoryController: no item catalogue is set, so boxes cannot be placed");
    return;
  }
  RoomBoxLocationController* room = RoomBoxLocationController::Instance();
  // A copy: placing a box must not be disturbed by a change of the list it was started from.
  const std::vector<Inventory> records = _inventoryList;
  for (const Inventory& record : records) {
    if (!record.IsContainer) continue;
    engine::GameObject* box = _itemDataSo->GetBox(record.ItemId);
    if (box == nullptr) continue;
    box->SetParent(&GetGameObject());
    if (room != nullptr) room->PlaceItem(box->GetTransform());
  }
}

bool InventoryController::HasBoxToOpen() const {
  if (engine::Runtime::Exists()) {
    const auto* hand = engine::Runtime::Current().FindObjectOfType<HandController>();
    if (hand != nullptr && hand->SelectedBoxBehaviour() != nullptr) return true;
  }
  if (RoomBoxLocationController* room = RoomBoxLocationController::Instance();
      room != nullptr && room->AllLocationIsFree())
    return false;
  return BoxCount() > 0;
}

void InventoryController::AddMoney(int amount) {
  _money = Saturate(static_cast<std::int64_t>(_money) + amount);
  PlayerData::Instance().SetCurrencyAmount(_money);
  moneyAddedSignal.Raise(amount);
}

void InventoryController::RemoveMoney(int amount) {
  _money = Saturate(static_cast<std::int64_t>(_money) - amount);
  PlayerData::Instance().SetCurrencyAmount(_money);
  moneyLostSignal.Raise(amount);
}

bool InventoryController::BuyBox(const Item& item) {
  if (!(item.Price() < static_cast<float>(_money) && _roomFreeLocation > 0)) return false;
  if (BoxCount() >= MaxBoxCount) return false;
  _roomFreeLocation -= 1;
  RemoveMoney(static_cast<int>(item.Price()));
  // Recorded as a box whatever the shared record's container flag says now: a kept item of the
  // same entry loaded after this box was built would otherwise turn the purchase into a kept item.
  AddRecord(Inventory{item.Id(), true});
  return true;
}

void InventoryController::AddItem(const Item& item) { AddRecord(Inventory{item.Id(), item.IsContainer()}); }

void InventoryController::RemoveItem(const Item& item) { RemoveRecord(Inventory{item.Id(), item.IsContainer()}); }

void InventoryController::RemoveRandomBoxData() { RemoveRecord(Inventory{Item::RandomId, true}); }

void InventoryController::AddRecord(Inventory record) {
  _inventoryList.push_back(record);
  SaveData();
}

void InventoryController::RemoveRecord(Inventory record) {
  if (auto it = std::find(_inventoryList.begin(), _inventoryList.end(), record); it != _inventoryList.end())
    _inventoryList.erase(it);
  SaveData();
}

void InventoryController::OnItemSell(Item& item) {
  AddMoney(static_cast<int>(item.Worth()));
  RemoveItem(item);
}

void InventoryController::OnItemKeep(Item& item) {
  // With the shelf full the hand sends the box back to the room unopened in effect: it must stay
  // a box in the saved inventory, or the next level would lose it.
  if (IsBoxInHandsWithFullShelf(item)) return;
  RemoveItem(item);
  item.SetIsContainer(false);
  AddItem(item);
}

// Whichever of the two hears the keep first: the hand still holding the box with the shelf
// full, or the hand having just sent this item's box back.
bool InventoryController::IsBoxInHandsWithFullShelf(const Item& item) const {
  if (!engine::Runtime::Exists()) return false;
  const auto* hand = engine::Runtime::Current().FindObjectOfType<HandController>();
  if (hand == nullptr) return false;
  if (hand->ItemSentBackForFullShelf() == &item) return true;
  if (hand->SelectedBoxBehaviour() == nullptr) return false;
  ShelfController* shelf = ShelfController::Instance();
  return shelf == nullptr || !shelf->HasFreePlace();
}

int InventoryController::BoxCount() const {
  return static_cast<int>(std::count_if(_inventoryList.begin(), _inventoryList.end(),
                                        [](const Inventory& record) { return record.IsContainer; }));
}

}  // namespace Game::Scripts
