/*
 * Loads item catalogues from JSON and builds boxes and items from their entries. Load returns the
 * cached catalogue or has Parse read the templates and entries, and CheckIds then verifies the ids
 * as a set, which the random draws depend on. GetItem builds a holder with its model and hands it
 * the view and real records; GetBox wraps that in a box, and the two random factories go through
 * GetBox. The records are shared, so the container flag set by one build shows in everything made
 * from that entry.
 */
#include "game/room/ItemDataSO.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "game/room/BoxBehaviour.h"
#include "game/room/ItemBehaviour.h"

namespace Game::Scripts {
namespace {

// Holds strong references, so a catalogue stays alive until ClearCache even when nobody else uses
// it.
std::map<std::string, std::shared_ptr<ItemDataSO>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<ItemDataSO>, std::less<>> cache;
  return cache;
}

// The position in names becomes the enum value, so the array must follow the enum's order:
// "Clothes" is at index 2 and gives ItemCategory::Clothes. Fail has to leave the function by
// throwing, since value is dereferenced right after the null check and nothing is returned at the
// end.
template <class Enum, std::size_t N>
Enum ReadEnum(engine::FieldReader& fields, std::string_view name, const std::array<std::string_view, N>& names) {
  const nlohmann::json* value = fields.Raw(name);
  if (value == nullptr) fields.Fail(name, "required field is missing");
  if (value->is_string()) {
    const auto it = std::find(names.begin(), names.end(), value->get<std::string>());
    if (it != names.end()) return static_cast<Enum>(it - names.begin());
  }
  fields.Fail(name, fmt::format("expected one of the names {}", fmt::join(names, ", ")));
}

// Prices and worths are paid out as whole money amounts, so they must fit one.
float ReadAmount(engine::FieldReader& fields, std::string_view name) {
  float amount = 0;
  fields.Required(name, amount);
  // As a float the 32-bit maximum rounds up to 2147483648, which no longer fits, hence >= and not
  // >. The largest amount accepted is the next float below, 2147483520.
  if (!std::isfinite(amount) || amount < 0 || amount >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
    fields.Fail(name, "expected an amount of 0 or more that fits a 32-bit integer");
  return amount;
}

// Loads the template only to prove that it can be loaded; the result is dropped and the catalogue
// keeps just the path.
void RequireTemplate(engine::FieldReader& fields, std::string_view name, const std::string& path) {
  std::string error;
  if (!engine::Assets::LoadTemplate(path, &error)) fields.Fail(name, error);
}

ItemSO ReadEntry(engine::FieldReader& fields) {
  int id = 0;
  std::string name, categoryImage, model;
  bool isRandom = false;
  fields.Required("id", id);
  const auto category = ReadEnum<ItemCategory>(fields, "category", ItemCategoryNames);
  fields.Required("name", name);
  const float price = ReadAmount(fields, "price");
  const auto damage = ReadEnum<Damage>(fields, "damage", DamageNames);
  const float worth = ReadAmount(fields, "worth");
  const auto sender = ReadEnum<Sender>(fields, "sender", SenderNames);
  fields.Field("isRandom", isRandom);
  fields.Field("categoryImage", categoryImage);
  fields.Required("model", model);
  RequireTemplate(fields, "model", model);
  fields.CheckAllRead({});
  // The container flag starts as false and is set by each GetItem call that builds a holder.
  auto item = std::make_shared<Item>(id, category, std::move(name), price, damage, worth, sender, false, isRandom,
                                     std::move(categoryImage));
  return ItemSO(std::move(item), std::move(model));
}

// The factory draws ordinary ids straight from 0 .. n-2, so the ids must be exactly those.
void CheckIds(const std::vector<ItemSO>& items, const std::string& file) {
  // One entry is set aside for the mystery entry: with 4 entries ordinary is 3 and the ids must be
  // 0, 1 and 2. Range, no duplicates and exactly one mystery entry together prove that no id is
  // missing, without a separate search for gaps.
  const int ordinary = static_cast<int>(items.size()) - 1;
  std::vector<bool> seen(items.size(), false);
  int mysteryCount = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i].Item();
    const std::string field = fmt::format("/items/{}/id", i);
    if (item.Id() == Item::RandomId) {
      if (!item.IsRandom()) throw engine::AssetError(file, field, "the mystery entry (id -1) needs \"isRandom\": true");
      ++mysteryCount;
      continue;
    }
    if (item.IsRandom()) throw engine::AssetError(file, field, "only the entry with id -1 may be random");
    // Must come before the lookup in seen, which uses the id as an index.
    if (item.Id() < 0 || item.Id() >= ordinary)
      throw engine::AssetError(
          file, field,
          fmt::format("ids must run from 0 to {} (one less than the entry count, after the mystery entry)",
                      ordinary - 1));
    if (seen[static_cast<std::size_t>(item.Id())])
      throw engine::AssetError(file, field, fmt::format("id {} appears twice", item.Id()));
    seen[static_cast<std::size_t>(item.Id())] = true;
  }
  if (mysteryCount != 1)
    throw engine::AssetError(file, "/items", "exactly one entry must be the mystery entry (id -1)");
  // Reached with a lone mystery entry, where ordinary is 0; an empty list already failed the
  // mystery count.
  if (ordinary < 1) throw engine::AssetError(file, "/items", "at least one entry besides the mystery entry is needed");
}

}  // namespace

std::shared_ptr<ItemDataSO> ItemDataSO::Load(std::string_view resourcePath, std::string* error) {
  const std::string key = engine::Assets::PathOf(resourcePath);
  // Keyed by the resolved path, not by the text passed in, so spellings that PathOf maps to the
  // same path share one catalogue.
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  std::string loadError;
  const auto source = engine::Assets::LoadTemplate(resourcePath, &loadError);
  if (!source) {
    if (error) *error = loadError;
    return nullptr;
  }
  try {
    auto catalogue = Parse(source->file, source->root);
    // Only a catalogue that passed every check is stored, so after a failure the next call tries
    // again.
    Cache().emplace(key, catalogue);
    return catalogue;
  } catch (const engine::AssetError& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

void ItemDataSO::ClearCache() { Cache().clear(); }

std::shared_ptr<ItemDataSO> ItemDataSO::Parse(const std::string& file, const nlohmann::json& root) {
  if (!root.is_object()) throw engine::AssetError(file, "", "expected a catalogue object");
  engine::RefResolver unusedRefs;
  engine::FieldReader fields(root, file, "", unusedRefs);
  // The constructor is private, which std::make_shared cannot reach, so the object is created with
  // new here.
  std::shared_ptr<ItemDataSO> catalogue(new ItemDataSO());
  fields.Required("itemTemplate", catalogue->_itemTemplate);
  RequireTemplate(fields, "itemTemplate", catalogue->_itemTemplate);
  fields.Required("boxTemplate", catalogue->_boxTemplate);
  RequireTemplate(fields, "boxTemplate", catalogue->_boxTemplate);
  const nlohmann::json* items = fields.Raw("items");
  if (items == nullptr) fields.Fail("items", "required field is missing");
  if (!items->is_array()) fields.Fail("items", "expected an array of entries");
  fields.CheckAllRead({});
  for (std::size_t i = 0; i < items->size(); ++i) {
    // The position goes into the error location, so a fault in the third entry is reported under
    // "/items/2".
    const std::string pointer = fmt::format("/items/{}", i);
    if (!(*items)[i].is_object()) throw engine::AssetError(file, pointer, "expected an entry object");
    engine::FieldReader entry((*items)[i], file, pointer, unusedRefs);
    catalogue->_items.push_back(ReadEntry(entry));
  }
  // The ids can only be judged as a set, so this waits until every entry has been read.
  CheckIds(catalogue->_items, file);
  return catalogue;
}

// A linear search by id, because an entry's position in the file need not match its id. The
// reference points into _items and is valid as long as the catalogue lives.
const ItemSO& ItemDataSO::Entry(int id) const {
  const auto it = std::find_if(_items.begin(), _items.end(), [id](const ItemSO& so) { return so.Item().Id() == id; });
  if (it == _items.end()) throw std::out_of_range(fmt::format("the item catalogue has no entry with id {}", id));
  return *it;
}

bool ItemDataSO::HasItem(int id) const {
  return std::any_of(_items.begin(), _items.end(), [id](const ItemSO& so) { return so.Item().Id() == id; });
}

Item& ItemDataSO::GetItemInfo(int id) const { return Entry(id).Item(); }

int ItemDataSO::DrawOrdinaryId() {
  // Both bounds are included: 4 entries give 0 to 2, the three ordinary ids. With fewer than two
  // entries the range would be inverted, which CheckIds rules out.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(_items.size()) - 2);
  return pick(_random);
}

// Treats the drawn number as a position among the ordinary entries, not as an id. With ids 1, -1,
// 0 in file order and index 1, the first entry counts as 0, the mystery entry is skipped and id 0
// is returned. Each ordinary entry is equally likely either way.
const ItemSO& ItemDataSO::GetRandomItemSO() {
  const int index = DrawOrdinaryId();
  int seen = 0;
  for (const ItemSO& so : _items) {
    if (so.Item().Id() == Item::RandomId) continue;
    if (seen++ == index) return so;
  }
  throw std::logic_error("the item catalogue has no ordinary entry");  // Load() rules this out
}

engine::GameObject* ItemDataSO::GetItem(int id, const ItemSO*& itemSo, bool isContainer) {
  const ItemSO& entry = Entry(id);
  // Set before anything can fail to build, so GetBox can use the entry even when this returns
  // nullptr.
  itemSo = &entry;
  std::string error;
  engine::GameObject* holder = engine::Assets::Instantiate(_itemTemplate, nullptr, &error);
  if (holder == nullptr) {
    engine::log::Error(fmt::format("ItemDataSO: cannot build the item holder: {}", error));
    return nullptr;
  }
  auto* itemBehaviour = holder->GetComponent<ItemBehaviour>();
  if (itemBehaviour == nullptr) {
    engine::log::Error(fmt::format("ItemDataSO: the item holder \"{}\" has no ItemBehaviour", _itemTemplate));
    // The half-built holder has no other owner here, so it is destroyed rather than left behind in
    // the scene.
    engine::Runtime::Current().DestroyImmediate(*holder);
    return nullptr;
  }
  // A mystery entry shows as itself but holds a drawn ordinary entry's model and record.
  const ItemSO& content = entry.Item().IsRandom() ? GetRandomItemSO() : entry;
  engine::GameObject* model = engine::Assets::Instantiate(content.Model(), holder, &error);
  if (model != nullptr) {
    model->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  } else {
    // The item still works without its visible model; say which one is broken.
    engine::log::Error(fmt::format("ItemDataSO: cannot build the model of item {}: {}", content.Item().Id(), error));
  }
  entry.Item().SetIsContainer(isContainer);
  // For a mystery entry that drew id 2, the view record is the one with id -1 and the real record
  // the one with id 2; for an ordinary entry both are the same object.
  itemBehaviour->Initialize(entry.SharedItem(), model, content.SharedItem());
  return holder;
}

engine::GameObject* ItemDataSO::GetBox(int id) {
  Entry(id);  // an unknown id fails before anything is built
  std::string error;
  engine::GameObject* box = engine::Assets::Instantiate(_boxTemplate, nullptr, &error);
  if (box == nullptr) {
    engine::log::Error(fmt::format("ItemDataSO: cannot build a box: {}", error));
    return nullptr;
  }
  const ItemSO* itemSo = nullptr;
  engine::GameObject* holder = GetItem(id, itemSo, true);
  if (holder != nullptr) {
    // A box template without children carries the item directly on its root.
    engine::GameObject* mount = box->ChildCount() > 0 ? &box->Child(0) : box;
    holder->SetParent(mount, false);
    holder->GetTransform().SetLocalScale(glm::vec3(1.0f));
    holder->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  }
  if (auto* boxBehaviour = box->GetComponentInChildren<BoxBehaviour>(true)) {
    // The dereference holds even when holder is null, because GetItem sets itemSo before it builds
    // anything and an unknown id has already thrown.
    boxBehaviour->Initialize(*itemSo);
  } else {
    engine::log::Error(fmt::format("ItemDataSO: the box template \"{}\" has no BoxBehaviour", _boxTemplate));
  }
  return box;
}

namespace {
// Gives the record of what is really inside, or nullptr when the box or its item holder could not
// be built.
Item* RealItemOf(engine::GameObject* box) {
  if (box == nullptr) return nullptr;
  auto* itemBehaviour = box->GetComponentInChildren<ItemBehaviour>(true);
  return itemBehaviour != nullptr ? itemBehaviour->Item() : nullptr;
}
}  // namespace

// The box presents the mystery entry, while item receives the ordinary entry drawn for it inside
// GetItem.
engine::GameObject* ItemDataSO::GetRandomBox(Scripts::Item*& item) {
  engine::GameObject* box = GetBox(Item::RandomId);
  item = RealItemOf(box);
  return box;
}

// Draws the id before building, so the box openly presents the same entry that item receives,
// unlike GetRandomBox.
engine::GameObject* ItemDataSO::GetRandomItemBox(Scripts::Item*& item) {
  engine::GameObject* box = GetBox(DrawOrdinaryId());
  item = RealItemOf(box);
  return box;
}

}  // namespace Game::Scripts
