/*
 * Exercises the item catalogue from its JSON file to the boxes built from it. The tests load a
 * catalogue through the fixture, ask it for boxes or loose items, and compare the components on
 * the built objects with the catalogue's own records. Those records are shared, so many checks
 * compare addresses rather than values, and one build can change a flag seen through another.
 * Random draws are seeded first to keep the results repeatable. The last test leaves the temporary
 * files and builds the game's real catalogue.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderComponents.h"
#include "game/room/BoxBehaviour.h"
#include "game/room/ItemBehaviour.h"
#include "game/room/ItemDataSO.h"
#include "tests/game/room/RoomFixture.h"

namespace {

using namespace Game::Scripts;
using room_testing::RoomFixture;

using ItemDataSOTest = RoomFixture;

// Searches the whole box for the item, so callers do not depend on the path through the mount and
// the holder.
const ItemBehaviour& ItemOf(const engine::GameObject& box) {
  const auto* item = box.GetComponentInChildren<ItemBehaviour>(true);
  EXPECT_NE(item, nullptr);
  return *item;
}

TEST_F(ItemDataSOTest, ReadsEveryFieldOfAnEntry) {
  auto catalogue = Catalogue();
  // An assertion, not an expectation, because the lines below dereference the pointer.
  ASSERT_NE(catalogue, nullptr);
  ASSERT_EQ(catalogue->Items().size(), 6u);
  const Item& ring = catalogue->GetItemInfo(2);
  EXPECT_EQ(ring.ItemCategory(), ItemCategory::Jewelry);
  EXPECT_EQ(ring.Name(), "Ring");
  EXPECT_FLOAT_EQ(ring.Price(), 30);
  EXPECT_EQ(ring.Damage(), Damage::Damaged);
  EXPECT_FLOAT_EQ(ring.Worth(), 30);
  EXPECT_EQ(ring.Sender(), Sender::Grisk);
  EXPECT_FALSE(ring.IsRandom());
  EXPECT_TRUE(catalogue->GetItemInfo(-1).IsRandom());
  // Items() is indexed by position while GetItemInfo takes an id. The mystery entry with id -1
  // sits at position 0, so position 3 is id 2, the ring.
  EXPECT_EQ(catalogue->Items()[3].Model(), "Items/Model");
  // Loaded once: everyone shares the same records.
  EXPECT_EQ(Catalogue().get(), catalogue.get());
}

TEST_F(ItemDataSOTest, EnumerationNamesAreShownAsDeclared) {
  EXPECT_EQ(ToString(Sender::Aunt_Suzie), "Aunt_Suzie");
  EXPECT_EQ(ToString(Sender::Ancle_Bob), "Ancle_Bob");
  EXPECT_EQ(ToString(Sender::Grisk), "Grisk");
  EXPECT_EQ(ToString(Damage::Perfect), "Perfect");
  EXPECT_EQ(ToString(Damage::Damaged), "Damaged");
}

struct BadCatalogue {
  const char* what;
  std::string text;   // the catalogue file; empty: no file at all
  std::string field;  // the JSON pointer the error must name
};

// An ordinary entry (the mystery entry for id -1) with some fields changed; a null value removes one.
nlohmann::json Entry(int id, const nlohmann::json& changes = nlohmann::json::object()) {
  nlohmann::json entry = {{"id", id},           {"category", "Clothes"}, {"name", "X"},
                          {"price", 5},         {"damage", "Worn"},      {"worth", 6},
                          {"sender", "Friend"}, {"model", "Items/Model"}};
  // Ordinary entries leave the key out altogether. It is set before the changes are applied, so a
  // case can still turn it off for the mystery entry.
  if (id == -1) entry["isRandom"] = true;
  for (const auto& [key, value] : changes.items()) {
    if (value.is_null()) entry.erase(key);
    else entry[key] = value;
  }
  return entry;
}
// Names the holder and box templates that the fixture has written, so the entries are the only
// part of the file that can be at fault.
std::string CatalogueOf(const std::vector<nlohmann::json>& items) {
  return nlohmann::json{{"itemTemplate", "Items/Holder"}, {"boxTemplate", "Items/Box"}, {"items", items}}.dump();
}

TEST_F(ItemDataSOTest, MalformedCatalogueNamesTheFileAndTheField) {
  // The number in a pointer is the position in the list, not the id. With the mystery entry first,
  // a broken entry 0 is /items/1, and the ids -1, 0, 2 fail at /items/2/id. Faults of the list as
  // a whole, such as two mystery entries, are reported at /items.
  const std::vector<BadCatalogue> cases = {
      {"missing file", "", "Items/Bad.json"},
      {"not JSON", "{ \"items\": [", "Items/Bad.json"},
      {"no box template", R"({"itemTemplate": "Items/Holder", "items": []})", "/boxTemplate"},
      {"box template missing", R"({"itemTemplate": "Items/Holder", "boxTemplate": "Items/Nope", "items": []})",
       "/boxTemplate"},
      {"items not a list", R"({"itemTemplate": "Items/Holder", "boxTemplate": "Items/Box", "items": 3})", "/items"},
      {"unknown field", CatalogueOf({Entry(-1), Entry(0, {{"colour", 1}})}), "/items/1/colour"},
      {"unknown sender", CatalogueOf({Entry(-1), Entry(0, {{"sender", "Uncle"}})}), "/items/1/sender"},
      {"category as number", CatalogueOf({Entry(-1), Entry(0, {{"category", 2}})}), "/items/1/category"},
      {"price is text", CatalogueOf({Entry(-1), Entry(0, {{"price", "5"}})}), "/items/1/price"},
      {"negative worth", CatalogueOf({Entry(-1), Entry(0, {{"worth", -6}})}), "/items/1/worth"},
      {"huge price", CatalogueOf({Entry(-1), Entry(0, {{"price", 1e12}})}), "/items/1/price"},
      {"model missing", CatalogueOf({Entry(-1), Entry(0, {{"model", "Items/Gone"}})}), "/items/1/model"},
      {"no name", CatalogueOf({Entry(-1), Entry(0, {{"name", nullptr}})}), "/items/1/name"},
      {"entry not an object", CatalogueOf({Entry(-1), 7}), "/items/1"},
      {"id gap", CatalogueOf({Entry(-1), Entry(0), Entry(2)}), "/items/2/id"},
      {"id twice", CatalogueOf({Entry(-1), Entry(0), Entry(0)}), "/items/2/id"},
      {"no mystery entry", CatalogueOf({Entry(0), Entry(1)}), "/items/1/id"},
      {"mystery not random", CatalogueOf({Entry(-1, {{"isRandom", false}}), Entry(0)}), "/items/0/id"},
      {"two mystery entries", CatalogueOf({Entry(-1), Entry(-1), Entry(0)}), "/items"},
      {"random ordinary entry", CatalogueOf({Entry(-1), Entry(0, {{"isRandom", true}})}), "/items/1/id"},
      {"only the mystery entry", CatalogueOf({Entry(-1)}), "/items"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one path, so the cache is emptied and the previous file removed before the
    // next text is written. A case with an empty text then really has no file.
    ItemDataSO::ClearCache();
    std::filesystem::remove(root / "Items/Bad.json");
    if (!c.text.empty()) Write("Items/Bad", c.text);
    std::string error;
    EXPECT_EQ(ItemDataSO::Load("Items/Bad", &error), nullptr);
    EXPECT_NE(error.find("Items/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

TEST_F(ItemDataSOTest, BoxHoldsItsItemOnTheMountAndHandsTheEntryToTheBox) {
  auto catalogue = Catalogue();
  engine::GameObject* box = catalogue->GetBox(2);
  ASSERT_NE(box, nullptr);
  // The mount is the first child in the fixture's box template; the box model with its
  // BoxBehaviour is the second.
  engine::GameObject& mount = box->Child(0);
  ASSERT_EQ(mount.ChildCount(), 1u);
  engine::GameObject& holder = mount.Child(0);
  EXPECT_EQ(holder.GetTransform().LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(holder.GetTransform().LocalScale(), glm::vec3(1.0f));
  // The model is the holder's first child, at the holder's origin whatever its template says.
  ASSERT_EQ(holder.ChildCount(), 1u);
  // The model template places itself at (1, 2, 3), so a zero here proves that the build overrides
  // the template's position.
  EXPECT_EQ(holder.Child(0).GetTransform().LocalPosition(), glm::vec3(0.0f));
  const auto& item = *holder.GetComponent<ItemBehaviour>();
  EXPECT_EQ(item.Model(), &holder.Child(0));
  // Addresses are compared: the item must point at the catalogue's record itself, not at an equal
  // copy.
  EXPECT_EQ(item.ViewItem(), &catalogue->GetItemInfo(2));
  EXPECT_EQ(item.Item(), &catalogue->GetItemInfo(2));
  EXPECT_TRUE(item.Item()->IsContainer());
  const auto* boxBehaviour = box->GetComponentInChildren<BoxBehaviour>(true);
  ASSERT_NE(boxBehaviour, nullptr);
  ASSERT_NE(boxBehaviour->GetItemSO(), nullptr);
  EXPECT_EQ(&boxBehaviour->GetItemSO()->Item(), &catalogue->GetItemInfo(2));
}

TEST_F(ItemDataSOTest, MysteryBoxShowsTheMysteryEntryAndHoldsADrawnOne) {
  auto catalogue = Catalogue();
  // Seeding makes the drawn entry the same on each run of the test.
  catalogue->SetSeed(7);
  Item* drawn = nullptr;
  engine::GameObject* box = catalogue->GetRandomBox(drawn);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(drawn, nullptr);
  const ItemBehaviour& item = ItemOf(*box);
  // ViewItem is what the box shows and Item is what it holds. They are the same record for an
  // ordinary box, but differ here: the mystery entry outside, the drawn entry inside.
  EXPECT_EQ(item.ViewItem(), &catalogue->GetItemInfo(-1));
  EXPECT_EQ(item.Item(), drawn);
  EXPECT_FALSE(drawn->IsRandom());
  EXPECT_TRUE(catalogue->GetItemInfo(-1).IsContainer());
  // The box component is handed the shown entry, so it reports -1 and not the id of the drawn
  // item.
  EXPECT_EQ(box->GetComponentInChildren<BoxBehaviour>(true)->GetItemSO()->Item().Id(), -1);
}

TEST_F(ItemDataSOTest, RandomDrawsCoverTheOrdinaryEntriesEvenly) {
  auto catalogue = Catalogue();
  catalogue->SetSeed(12345);
  constexpr int Draws = 1000;
  std::map<int, int> boxIds, mysteryContents;
  for (int i = 0; i < Draws; ++i) {
    Item* item = nullptr;
    engine::GameObject* box = catalogue->GetRandomItemBox(item);
    ASSERT_NE(box, nullptr);
    // Unlike the mystery box, this kind shows the very entry that was drawn.
    EXPECT_EQ(ItemOf(*box).ViewItem(), item);
    ++boxIds[item->Id()];
    // Each box is destroyed at once, so the 2000 boxes of this loop do not pile up in the runtime.
    runtime.DestroyImmediate(*box);
    box = catalogue->GetRandomBox(item);
    ++mysteryContents[item->Id()];
    runtime.DestroyImmediate(*box);
  }
  // Both tallies must hold exactly the ids 0 to 4, so the mystery entry is never drawn. For 1000
  // draws at one in five the standard deviation is about 12.6, which puts the limits of 60 either
  // side of 200 nearly five deviations away.
  for (const auto* counts : {&boxIds, &mysteryContents}) {
    ASSERT_EQ(counts->size(), 5u);
    for (const auto& [id, count] : *counts) {
      EXPECT_GE(id, 0);
      EXPECT_LE(id, 4);
      // 200 expected; far outside this band only with a biased or shifted draw.
      EXPECT_GT(count, 140) << "id " << id;
      EXPECT_LT(count, 260) << "id " << id;
    }
  }
}

TEST_F(ItemDataSOTest, SameSeedBuildsTheSameBoxes) {
  auto catalogue = Catalogue();
  // Reseeds on each call, so both calls start the generator from the same state and must list the
  // same 20 ids.
  auto draw = [&] {
    catalogue->SetSeed(99);
    std::vector<int> ids;
    for (int i = 0; i < 20; ++i) {
      Item* item = nullptr;
      runtime.DestroyImmediate(*catalogue->GetRandomItemBox(item));
      // The id is read after its box is gone, which relies on the record outliving the box.
      ids.push_back(item->Id());
    }
    return ids;
  };
  EXPECT_EQ(draw(), draw());
}

TEST_F(ItemDataSOTest, ContainerFlagIsTheLatestBuildOfTheSharedRecord) {
  auto catalogue = Catalogue();
  engine::GameObject* box = catalogue->GetBox(3);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(ItemOf(*box).ViewItem()->IsContainer());
  const ItemSO* itemSo = nullptr;
  // The same id is built again, now outside a box. The flag lives in the shared record, so this
  // clears it for the box built earlier too, as the last check shows.
  engine::GameObject* loose = catalogue->GetItem(3, itemSo, false);
  ASSERT_NE(loose, nullptr);
  ASSERT_NE(itemSo, nullptr);
  EXPECT_EQ(itemSo->Item().Id(), 3);
  EXPECT_FALSE(catalogue->GetItemInfo(3).IsContainer());
  EXPECT_FALSE(ItemOf(*box).ViewItem()->IsContainer());
}

TEST_F(ItemDataSOTest, UnknownIdIsAProgrammingErrorAndBuildsNothing) {
  auto catalogue = Catalogue();
  // Counted before the failing calls and compared afterwards, to show that a refused id leaves no
  // half-built object among the roots.
  const std::size_t roots = runtime.RootCount();
  const ItemSO* itemSo = nullptr;
  EXPECT_THROW(catalogue->GetBox(5), std::out_of_range);
  EXPECT_THROW(catalogue->GetItem(-2, itemSo, false), std::out_of_range);
  EXPECT_THROW(catalogue->GetItemInfo(42), std::out_of_range);
  EXPECT_EQ(runtime.RootCount(), roots);
  EXPECT_FALSE(catalogue->HasItem(5));
  EXPECT_TRUE(catalogue->HasItem(-1));
}

TEST_F(ItemDataSOTest, BrokenModelStillBuildsTheBoxAndSaysWhichModel) {
  // The file exists and is valid JSON, so the catalogue still loads; only building the model
  // fails, on the unknown component type. A model file that is absent is refused at load instead.
  Write("Items/Model", R"({"name": "Model", "components": [{"type": "NoSuchComponent"}]})");
  auto catalogue = Catalogue();
  engine::GameObject* box = catalogue->GetBox(1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ItemOf(*box).Model(), nullptr);
  EXPECT_TRUE(logs.Contains("cannot build the model of item 1"));
}

TEST_F(ItemDataSOTest, TheGamesCatalogueBuildsEveryEntry) {
  engine::RegisterRenderComponents();  // the box's animator
  // The test needs this environment variable to find the real assets and fails at the assertion
  // when it is unset.
  const char* source = std::getenv("BW_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  // Replaces the temporary root set by the fixture, whose destructor sets the root again after the
  // test.
  engine::Assets::SetRoot(std::string(source) + "/assets");
  auto catalogue = Catalogue("Items/Catalogue");
  ASSERT_NE(catalogue, nullptr);
  EXPECT_GE(catalogue->Items().size(), 13u);
  std::map<ItemCategory, int> categories;
  std::map<Damage, int> conditions;
  for (const ItemSO& entry : catalogue->Items()) {
    SCOPED_TRACE(entry.Item().Name());
    // The mystery entry is left out of the tallies and the price checks, but its box is still
    // built below.
    if (!entry.Item().IsRandom()) {
      ++categories[entry.Item().ItemCategory()];
      ++conditions[entry.Item().Damage()];
      EXPECT_GT(entry.Item().Price(), 0);
      EXPECT_GT(entry.Item().Worth(), 0);
    }
    engine::GameObject* box = catalogue->GetBox(entry.Item().Id());
    ASSERT_NE(box, nullptr);
    EXPECT_NE(ItemOf(*box).Model(), nullptr);
  }
  EXPECT_EQ(categories.size(), 4u);  // every category but Random
  EXPECT_EQ(conditions.size(), 3u);  // every condition but Random
  // Checked after all the builds, so a complaint logged while loading or building any entry fails
  // the test.
  EXPECT_FALSE(logs.Contains("ItemDataSO"));
}

}  // namespace
