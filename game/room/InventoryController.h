#pragma once
// game/room/InventoryController.h — what the player owns between levels: unopened boxes, kept
// items and the money balance.
//
// Lives in the level and is created with it: it loads the possessions (kept items go on the
// shelf; boxes wait until PlaceAllBox puts them into the room) and the balance, and saves the
// possessions into the "InventoryList" stat after every change and the balance into
// "CurrencyAmount" after every payment.
//
// Editor field: { "type": "InventoryController", "itemDataSo": "Items/Catalogue" }
//
// Design decisions
//   - A saved inventory text that cannot be read (or names an item the catalogue does not have)
//     is logged as an error and the level starts with no possessions; the balance still loads,
//     and the saved text is left as it is until the inventory next changes.
//   - A keep while the shelf is full changes nothing: the hand sends the box back to the room,
//     so it must stay a box in the saved inventory.
//   - The balance in memory is not clamped at 0 (the stat is); it saturates at the 32-bit limits
//     instead of wrapping around.
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "foundation/utils/SingletonBehaviour.h"
#include "game/room/Inventory.h"
#include "game/room/Item.h"
#include "game/room/ItemDataSO.h"

namespace Game::Scripts {

class InventoryController : public TarvoUtils::SingletonBehaviour<InventoryController> {
 public:
  static constexpr int MaxBoxCount = 18;

  static engine::Sink<int> MoneyAdded();  // (amount), after the money was added
  static engine::Sink<int> MoneyLost();   // (amount), after the money was taken

  void Initialize();
  void PlaceAllBox();
  bool HasBoxToOpen() const;
  void AddMoney(int amount);
  void RemoveMoney(int amount);
  bool BuyBox(const Item& item);
  void AddItem(const Item& item);
  void RemoveItem(const Item& item);
  void RemoveRandomBoxData();

  int Money() const { return _money; }
  const std::vector<Inventory>& InventoryList() const { return _inventoryList; }
  int RoomFreeLocation() const { return _roomFreeLocation; }
  ItemDataSO* ItemData() const { return _itemDataSo.get(); }

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void OnAwake() override { Initialize(); }
  void OnEnable() override { RegisterEvents(); }
  void OnDisable() override { UnregisterEvents(); }

 private:
  void OnItemKeep(Item& item);
  void OnItemSell(Item& item);
  void SaveData();
  void LoadData();
  void RegisterEvents();
  void UnregisterEvents();
  void AddRecord(Inventory record);
  void RemoveRecord(Inventory record);
  int BoxCount() const;
  bool IsBoxInHandsWithFullShelf(const Item& item) const;
  void PlaceKeptItem(int id);

  std::shared_ptr<ItemDataSO> _itemDataSo;
  std::vector<Inventory> _inventoryList;  // in acquisition order
  int _money = 0;
  int _roomFreeLocation = 0;
  std::vector<engine::Connection> _subscriptions;
};

}  // namespace Game::Scripts
