/*
 * Checks how the inventory keeps possessions and money in step across its own list, the stats and
 * the saved settings. A test first fills the settings with Saved, or calls LoadStats alone for a
 * first run, then builds a level from JSON with Level; the order matters because the controller
 * reads the stats while the level is instantiated. After that it calls the controller or raises
 * the signals of the sell-or-keep menu, and compares records, balance and saved text. A test that
 * needs a second level destroys the first one before building it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/SignalTestHook.h"
#include "game/room/HandController.h"
#include "game/room/InventoryController.h"
#include "game/room/ItemBehaviour.h"
#include "game/room/RoomBoxLocationController.h"
#include "game/room/SellOrKeepMenuBehaviour.h"
#include "tests/game/room/RoomFixture.h"

namespace {

using namespace Game::Scripts;
using room_testing::RoomFixture;
using Records = std::vector<Inventory>;

// Adds saved possessions and a small level to the room fixture. The saved text is a run of
// "id:flag," entries where flag 1 is an unopened box and 0 a kept item, so "3:1,4:0," is box 3 and
// kept item 4.
struct InventoryControllerTest : RoomFixture {
  // What the player had saved when the level starts.
  void Saved(const std::string& inventory, int money) {
    // Written to the settings first, because LoadStats then copies them into the stats the
    // controller reads.
    Settings().SetString("InventoryList", inventory);
    Settings().SetInt("CurrencyAmount", money);
    LoadStats();
  }

  // A level with a room of that many box places, a shelf with two places, and the inventory.
  InventoryController& Level(int roomPlaces = 3) {
    // Both start as explicit arrays so that a room of zero places still gives [] and not null.
    nlohmann::json places = nlohmann::json::array(), refs = nlohmann::json::array();
    for (int i = 0; i < roomPlaces; ++i) {
      // Box sizes cycle 0, 1, 2, so a room of three or more places has each size at least once.
      places.push_back({{"name", "Place" + std::to_string(i)},
                        {"id", "p" + std::to_string(i)},
                        {"position", {i, 0, 0}},
                        {"components", {{{"type", "LocationBehaviour"}, {"boxSize", i % 3}}}}});
      refs.push_back("@p" + std::to_string(i));
    }
    // Braces decide the JSON shape here: a list of pairs that each begin with a string becomes an
    // object, and one more pair of braces around it makes an array. Dropping a level would turn a
    // components array into a single object.
    const nlohmann::json level = {
        {"name", "Level"},
        {"children",
         {{{"name", "Room"},
           {"components", {{{"type", "RoomBoxLocationController"}, {"boxLocations", refs}}}},
           {"children", places}},
          {{"name", "Shelf"},
           {"components", {{{"type", "ShelfController"}, {"itemLocationList", {"@s0", "@s1"}}}}},
           {"children",
            {{{"name", "S0"}, {"id", "s0"}, {"position", {0, 5, 0}}},
             {{"name", "S1"}, {"id", "s1"}, {"position", {1, 5, 0}}}}}},
          {{"name", "Inventory"},
           {"components", {{{"type", "InventoryController"}, {"itemDataSo", "Items/Catalogue"}}}}},
          {{"name", "Hand"}, {"components", {{{"type", "HandController"}}}}}}}};
    Write("Levels/Room", level.dump());
    std::string error;
    levelObject = engine::Assets::Instantiate("Levels/Room", nullptr, &error);
    // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to return
    // a reference.
    EXPECT_NE(levelObject, nullptr) << error;
    InventoryController* inventory = InventoryController::Instance();
    EXPECT_NE(inventory, nullptr);
    return *inventory;
  }

  engine::GameObject& Shelf() const { return *levelObject->Find("Shelf"); }
  // Hands out the catalogue's shared Item, not a copy, so a container flag set through it is still
  // set on the next call with the same id.
  Item& Info(int id) const { return InventoryController::Instance()->ItemData()->GetItemInfo(id); }
  static std::string SavedText() { return Data().InventoryList(); }

  // Not owned here; it is null until Level runs and points to the level built last.
  engine::GameObject* levelObject = nullptr;
};

// LoadStats runs with no inventory or money stored at all, which differs from the empty text that
// Saved("", …) writes.
TEST_F(InventoryControllerTest, FirstRunStartsEmpty) {
  LoadStats();
  InventoryController& inventory = Level();
  EXPECT_TRUE(inventory.InventoryList().empty());
  EXPECT_EQ(inventory.Money(), 0);
  EXPECT_EQ(inventory.RoomFreeLocation(), 3);
  EXPECT_EQ(runtime.FindObjectsOfType<ItemBehaviour>().size(), 0u);
  EXPECT_FALSE(inventory.HasBoxToOpen());
}

TEST_F(InventoryControllerTest, LoadsBalanceWithEmptyInventory) {
  Saved("", 120);
  EXPECT_EQ(Level().Money(), 120);
}

TEST_F(InventoryControllerTest, LoadsBoxesIntoTheListAndKeptItemsOntoTheShelf) {
  Saved("3:1,4:0,", 0);
  InventoryController& inventory = Level();
  EXPECT_EQ(inventory.InventoryList(), (Records{{3, true}, {4, false}}));
  // Three places less one box; the kept item stands on the shelf and takes no room place.
  EXPECT_EQ(inventory.RoomFreeLocation(), 2);
  const auto items = runtime.FindObjectsOfType<ItemBehaviour>();
  ASSERT_EQ(items.size(), 1u);  // boxes are only built when the room is reached
  EXPECT_EQ(items[0]->Item()->Id(), 4);
  EXPECT_FALSE(items[0]->Item()->IsContainer());
  // 100 steps of 0.02 s give the animation two seconds, enough for the exact comparisons below.
  runtime.StepFrames(100, 0.02);  // the shelf animates the item into its place
  const engine::Transform& kept = items[0]->GetTransform();
  EXPECT_EQ(kept.LocalScale(), glm::vec3(0.2f));
  EXPECT_EQ(kept.Position(), Shelf().Find("S0")->GetTransform().Position());
  EXPECT_EQ(items[0]->Model()->GetTransform().LocalPosition(), glm::vec3(0.0f));
  // Loading changes nothing that needs writing back.
  EXPECT_EQ(SavedText(), "3:1,4:0,");
}

// Loading is all or nothing. In "3:1,abc:0," the first entry is good, yet it is dropped with the
// bad one; the other texts cover an id the catalogue lacks, a number too big for an int and an
// empty entry.
TEST_F(InventoryControllerTest, UnreadableSaveStartsEmptyButKeepsMoneyAndTheSavedText) {
  for (const std::string& bad : std::vector<std::string>{"x:1,", "3:1,abc:0,", "4:0,99:0,", "99999999999:1,", "3:1,,",
                                                         std::string("\x01\n\xff:0,")}) {
    SCOPED_TRACE(bad);
    Saved(bad, 75);
    // Cleared on each pass so that a message from an earlier text cannot satisfy the check below.
    logs.lines.clear();
    InventoryController& inventory = Level();
    EXPECT_TRUE(inventory.InventoryList().empty());
    EXPECT_EQ(inventory.Money(), 75);
    EXPECT_EQ(runtime.FindObjectsOfType<ItemBehaviour>().size(), 0u);  // nothing half-loaded on the shelf
    EXPECT_TRUE(logs.Contains("the saved \"InventoryList\" cannot be read"));
    // Flushing right after a failed load must leave the unreadable text in the settings, which
    // holds as long as the load does not mark the inventory as changed.
    VelStats::PlayerStats::SaveDirtyStats();
    EXPECT_EQ(Settings().GetString("InventoryList"), bad);
    // The level plays on; the first change writes the new possessions.
    EXPECT_TRUE(inventory.BuyBox(Info(1)));
    EXPECT_EQ(SavedText(), "1:1,");
    runtime.DestroyImmediate(*levelObject);
  }
}

// The balance has to be strictly greater than the price, while the charge is the price cut to
// whole money: with 50, a price of 50 is refused, but 49.9 is accepted and costs 49, leaving 1.
TEST_F(InventoryControllerTest, BuyBoxNeedsMoreMoneyThanThePriceAndAFreePlace) {
  struct Case {
    const char* what;
    int money;
    int boxId;  // price 50 for id 4, 49.9 for id 3
    int roomPlaces;
    bool bought;
    int moneyAfter;
  };
  const std::vector<Case> cases = {
      {"price equals the balance", 50, 4, 3, false, 50}, {"price just under the balance", 50, 3, 3, true, 1},
      {"balance one over the price", 51, 4, 3, true, 1}, {"no room place", 500, 4, 0, false, 500},
      {"negative balance", -5, 0, 3, false, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Saved("", 0);
    InventoryController& inventory = Level(c.roomPlaces);
    // The starting balance is set through the controller because the stored amount stops at 0 and
    // could not hold -5. It happens before the listener is connected, as RemoveMoney itself raises
    // MoneyLost and would put a 5 into the list.
    if (c.money < 0) inventory.RemoveMoney(-c.money);
    else inventory.AddMoney(c.money);
    std::vector<int> lost;
    engine::Connection watch =
        engine::Connect(InventoryController::MoneyLost(), [&](int amount) { lost.push_back(amount); });
    EXPECT_EQ(inventory.BuyBox(Info(c.boxId)), c.bought);
    EXPECT_EQ(inventory.Money(), c.moneyAfter);
    if (c.bought) {
      EXPECT_EQ(lost, std::vector<int>{c.money - c.moneyAfter});
      EXPECT_EQ(inventory.InventoryList(), (Records{{c.boxId, true}}));
      EXPECT_EQ(SavedText(), std::to_string(c.boxId) + ":1,");
      EXPECT_EQ(inventory.RoomFreeLocation(), c.roomPlaces - 1);
    } else {
      EXPECT_TRUE(lost.empty());
      EXPECT_TRUE(inventory.InventoryList().empty());
      EXPECT_EQ(SavedText(), "");
    }
    runtime.DestroyImmediate(*levelObject);
  }
}

TEST_F(InventoryControllerTest, AtMostEighteenBoxes) {
  Saved("", 100000);
  InventoryController& inventory = Level(30);
  // With 30 places and 100000 in money, the box limit is what stops the next purchase. Ids repeat
  // after five, so owning several boxes of one kind is allowed.
  for (int i = 0; i < InventoryController::MaxBoxCount; ++i) ASSERT_TRUE(inventory.BuyBox(Info(i % 5)));
  const int money = inventory.Money();
  EXPECT_FALSE(inventory.BuyBox(Info(0)));
  EXPECT_EQ(inventory.Money(), money);
  EXPECT_EQ(inventory.InventoryList().size(), 18u);
  EXPECT_EQ(inventory.RoomFreeLocation(), 12);
}

TEST_F(InventoryControllerTest, BoxesAlreadyOwnedTakeRoomPlaces) {
  Saved("0:1,1:1,2:0,", 1000);
  InventoryController& inventory = Level(3);
  // Boxes 0 and 1 fill two of three places and kept item 2 fills none, so one purchase fits and
  // the next is refused.
  EXPECT_EQ(inventory.RoomFreeLocation(), 1);
  EXPECT_TRUE(inventory.BuyBox(Info(0)));
  EXPECT_FALSE(inventory.BuyBox(Info(0)));
}

TEST_F(InventoryControllerTest, PurchaseIsRecordedAsABoxWhateverTheSharedFlagSays) {
  Saved("", 100);
  InventoryController& inventory = Level();
  Item& lamp = Info(3);
  lamp.SetIsContainer(false);  // e.g. a kept lamp was built after the lamp box for sale
  ASSERT_TRUE(inventory.BuyBox(lamp));
  EXPECT_EQ(inventory.InventoryList(), (Records{{3, true}}));
}

TEST_F(InventoryControllerTest, MoneyEventsFollowTheBalance) {
  Saved("", 10);
  InventoryController& inventory = Level();
  std::vector<std::string> seen;
  engine::Connection added = engine::Connect(InventoryController::MoneyAdded(), [&](int amount) {
    // Reading the balance inside the handlers pins the order: both the memory value and the stored
    // amount are updated before the signal goes out.
    seen.push_back("+" + std::to_string(amount) + "=" + std::to_string(inventory.Money()));
  });
  engine::Connection lost = engine::Connect(InventoryController::MoneyLost(), [&](int amount) {
    seen.push_back("-" + std::to_string(amount) + "=" + std::to_string(Data().CurrencyAmount()));
  });
  inventory.AddMoney(5);
  inventory.RemoveMoney(30);
  EXPECT_EQ(seen, (std::vector<std::string>{"+5=15", "-30=0"}));
  // The balance in memory may go below zero; the stored amount stops at 0.
  EXPECT_EQ(inventory.Money(), -15);
  EXPECT_EQ(Data().CurrencyAmount(), 0);
  // The debt counts: -15 + 20 gives 5. Starting again from the stored 0 would give 20.
  inventory.AddMoney(20);
  EXPECT_EQ(inventory.Money(), 5);
  EXPECT_EQ(Data().CurrencyAmount(), 5);
}

TEST_F(InventoryControllerTest, BalanceSaturatesInsteadOfWrapping) {
  Saved("", 2147483600);
  InventoryController& inventory = Level();
  // 2147483600 + 1000 is beyond the largest int, 2147483647, so the sum is held at that limit.
  inventory.AddMoney(1000);
  EXPECT_EQ(inventory.Money(), 2147483647);
  EXPECT_EQ(Data().CurrencyAmount(), 2147483647);
}

TEST_F(InventoryControllerTest, SellAndKeepDecisionsUpdateAndSaveThePossessions) {
  Saved("4:1,2:1,", 0);
  InventoryController& inventory = Level();
  // Selling pays the worth truncated to whole money and removes the box.
  Item& globe = Info(4);
  globe.SetIsContainer(true);
  // The level has no menu, so the hook raises the signal in its place and the controller reacts as
  // it would to a click.
  engine::SignalTestHook::Raise(SellOrKeepMenuBehaviour::SellButtonClicked(), globe);
  EXPECT_EQ(inventory.Money(), 12);
  EXPECT_EQ(inventory.InventoryList(), (Records{{2, true}}));
  EXPECT_EQ(SavedText(), "2:1,");
  // Keeping turns the box into a kept item at the end; the second report of the same keep
  // leaves the same records.
  Info(0).SetIsContainer(true);
  // Puts box 0 behind box 2, so that the kept 2 ending up after 0 shows its record is removed and
  // appended, not changed in place.
  inventory.AddItem(Info(0));
  Item& ring = Info(2);
  ring.SetIsContainer(true);
  engine::SignalTestHook::Raise(SellOrKeepMenuBehaviour::KeepButtonClicked(), ring);
  EXPECT_EQ(inventory.InventoryList(), (Records{{0, true}, {2, false}}));
  engine::SignalTestHook::Raise(ItemBehaviour::ItemKept(), ring);
  EXPECT_EQ(inventory.InventoryList(), (Records{{0, true}, {2, false}}));
  EXPECT_EQ(SavedText(), "0:1,2:0,");
}

TEST_F(InventoryControllerTest, ListensToDecisionsOnlyWhileEnabled) {
  Saved("1:1,", 0);
  InventoryController& inventory = Level();
  // The sale raised while disabled is dropped, not queued: the balance stays 0, and the same
  // signal after enabling pays 20 once.
  inventory.SetEnabled(false);
  Item& scarf = Info(1);
  engine::SignalTestHook::Raise(SellOrKeepMenuBehaviour::SellButtonClicked(), scarf);
  EXPECT_EQ(inventory.Money(), 0);
  inventory.SetEnabled(true);
  engine::SignalTestHook::Raise(SellOrKeepMenuBehaviour::SellButtonClicked(), scarf);
  EXPECT_EQ(inventory.Money(), 20);
}

TEST_F(InventoryControllerTest, EveryChangeOfThePossessionsIsSaved) {
  Saved("", 0);
  InventoryController& inventory = Level();
  Item& mystery = Info(-1);
  mystery.SetIsContainer(true);
  Item& phone = Info(0);
  phone.SetIsContainer(false);
  inventory.AddItem(mystery);
  EXPECT_EQ(SavedText(), "-1:1,");
  inventory.AddItem(phone);
  EXPECT_EQ(SavedText(), "-1:1,0:0,");
  inventory.AddItem(mystery);
  // The list is now -1, 0, -1. One call takes out just the first mystery record, so the later
  // duplicate survives behind the phone.
  inventory.RemoveRandomBoxData();
  EXPECT_EQ(SavedText(), "0:0,-1:1,");
  inventory.RemoveItem(Info(3));  // not owned: nothing to remove
  EXPECT_EQ(SavedText(), "0:0,-1:1,");
  inventory.RemoveItem(phone);
  EXPECT_EQ(SavedText(), "-1:1,");
  // SavedText reads the stats in memory; this flush is what carries them into the settings checked
  // next.
  VelStats::PlayerStats::SaveDirtyStats();
  EXPECT_EQ(Settings().GetString("InventoryList"), "-1:1,");
}

TEST_F(InventoryControllerTest, PlacesOwnedBoxesInTheRoomAndKnowsWhatIsLeftToOpen) {
  Saved("3:1,1:0,-1:1,", 0);
  InventoryController& inventory = Level(4);
  EXPECT_FALSE(inventory.HasBoxToOpen());  // owned boxes count once they stand in the room
  // Boxes go into the places in list order and the kept item 1 is skipped without leaving a gap:
  // box 3 lands in Place0, the mystery box -1 in Place1, and Place2 stays empty.
  inventory.PlaceAllBox();
  engine::GameObject& room = *levelObject->Find("Room");
  for (int i = 0; i < 2; ++i) {
    engine::GameObject& place = *room.Find("Place" + std::to_string(i));
    ASSERT_EQ(place.ChildCount(), 1u) << i;
  }
  EXPECT_EQ(room.Find("Place2")->ChildCount(), 0u);
  const auto* first = room.Find("Place0")->Child(0).GetComponentInChildren<ItemBehaviour>();
  const auto* second = room.Find("Place1")->Child(0).GetComponentInChildren<ItemBehaviour>();
  EXPECT_EQ(first->ViewItem()->Id(), 3);
  EXPECT_EQ(second->ViewItem()->Id(), -1);
  EXPECT_TRUE(inventory.HasBoxToOpen());

  // The last box sold: the room is empty again unless the hands still hold a box.
  Saved("", 0);
  // The first level has to go before the next is built, or its boxes would still be standing when
  // the empty room is checked.
  runtime.DestroyImmediate(*levelObject);
  InventoryController& empty = Level(2);
  EXPECT_FALSE(empty.HasBoxToOpen());
  auto* hand = runtime.FindObjectOfType<HandController>();
  Item* drawn = nullptr;
  // This box is built straight from the catalogue and is neither recorded nor placed, so the hand
  // alone makes HasBoxToOpen true.
  engine::GameObject* held = empty.ItemData()->GetRandomItemBox(drawn);
  hand->SetSelectedBoxBehaviour(held->GetComponentInChildren<BoxBehaviour>());
  EXPECT_TRUE(empty.HasBoxToOpen());
}

TEST_F(InventoryControllerTest, EverythingBuiltGoesWithTheLevel) {
  Saved("0:1,1:0,2:0,3:0,4:1,", 0);  // three kept items for two shelf places, two boxes for one room place
  InventoryController& inventory = Level(1);
  inventory.PlaceAllBox();
  // All five are built although one kept item and one box find no place. These leftovers matter
  // below: an object created outside the level would outlive it.
  EXPECT_EQ(runtime.FindObjectsOfType<ItemBehaviour>().size(), 5u);
  runtime.DestroyImmediate(*levelObject);
  EXPECT_TRUE(runtime.FindObjectsOfType<ItemBehaviour>(true).empty());
  EXPECT_TRUE(runtime.FindObjectsOfType<BoxBehaviour>(true).empty());
}

TEST_F(InventoryControllerTest, MissingCatalogueFailsTheLevelNamingTheField) {
  LoadStats();
  Write("Levels/Broken",
        R"({"name": "Level", "components": [{"type": "InventoryController", "itemDataSo": "Items/Nothing"}]})");
  std::string error;
  // A catalogue that cannot be found makes Instantiate return null, and the error has to name the
  // template file, the path of the field inside it and the asset asked for.
  EXPECT_EQ(engine::Assets::Instantiate("Levels/Broken", nullptr, &error), nullptr);
  EXPECT_NE(error.find("Levels/Broken.json"), std::string::npos) << error;
  EXPECT_NE(error.find("/components/0/itemDataSo"), std::string::npos) << error;
  EXPECT_NE(error.find("Items/Nothing"), std::string::npos) << error;
}

}  // namespace
