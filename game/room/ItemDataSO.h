#pragma once
// game/room/ItemDataSO.h — the item catalogue and the factory of boxes and items built from it.
//
// A catalogue is a JSON file under assets/ (e.g. "Items/Catalogue"):
//   { "itemTemplate": "Items/ItemHolder",   holder: carries an ItemBehaviour; its first child is the model's place
//     "boxTemplate": "Items/Box",           box: first child is the item's mount; a BoxBehaviour somewhere below
//     "items": [ { "id": 0, "category": "Technology", "name": "Old Phone", "price": 40,
//                  "damage": "Worn", "worth": 65, "sender": "Father",
//                  "isRandom": false, "categoryImage": "", "model": "Items/Models/Phone" }, ... ] }
// Enumerations are written by name. Exactly one entry is the mystery entry (id -1, "isRandom":
// true); the others carry the ids 0 .. n-2, because a random box id is drawn straight from that
// range. Load() checks all of this, and that every template exists, so a bad catalogue fails when
// it loads, with an error naming the file and the field, instead of when a box is drawn.
//
// Design decisions
//   - One catalogue object per file, shared: its Item records are shared by every box and item
//     built from them (IsContainer reflects the latest factory call for an entry).
//   - An id the catalogue does not have is a programming error (std::out_of_range): saved ids are
//     checked with HasItem() before they reach the factory.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Random.h"
#include "game/room/ItemSO.h"

namespace engine {
class GameObject;
}

namespace Game::Scripts {

class ItemDataSO {
 public:
  // The catalogue of that resource path, loaded once; nullptr with *error set when it is missing
  // or malformed.
  static std::shared_ptr<ItemDataSO> Load(std::string_view resourcePath, std::string* error = nullptr);
  static void ClearCache();

  const std::string& ItemTemplate() const { return _itemTemplate; }
  const std::string& BoxTemplate() const { return _boxTemplate; }
  const std::vector<ItemSO>& Items() const { return _items; }

  // Each returns nullptr, with an error logged, when a template fails to instantiate.
  engine::GameObject* GetBox(int id);
  engine::GameObject* GetItem(int id, const ItemSO*& itemSo, bool isContainer);
  engine::GameObject* GetRandomBox(Scripts::Item*& item);
  engine::GameObject* GetRandomItemBox(Scripts::Item*& item);
  Scripts::Item& GetItemInfo(int id) const;
  bool HasItem(int id) const;

  // Box contents are drawn from this generator; tests seed it.
  void SetSeed(std::uint32_t seed) { _random.seed(seed); }

 private:
  ItemDataSO() = default;
  static std::shared_ptr<ItemDataSO> Parse(const std::string& file, const nlohmann::json& root);

  const ItemSO& Entry(int id) const;
  const ItemSO& GetRandomItemSO();
  int DrawOrdinaryId();

  std::string _itemTemplate;
  std::string _boxTemplate;
  std::vector<ItemSO> _items;
  std::mt19937 _random{engine::Random::Generator("items")()};  // from the run unless SetSeed
};

}  // namespace Game::Scripts
