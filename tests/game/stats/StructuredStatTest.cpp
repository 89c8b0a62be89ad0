// The structured stats: their JSON text follows every change of the live collection or model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "game/stats/DictStat.h"
#include "game/stats/IObservableModel.h"
#include "game/stats/ListStat.h"
#include "game/stats/ObjectStat.h"

namespace {

using namespace VelStats;

// A model that tells its stat about changes. Only SetWins raises the notification; writing name or
// wins directly changes the model without the stat hearing of it.
struct Profile : IObservableModel {
  std::string name;
  int wins = 0;
  // The field is assigned before the notification, because the stat serializes the model in
  // response and would otherwise write the old number.
  void SetWins(int value) {
    wins = value;
    OnPropertyChanged("wins");
  }
  // Compares the two data fields alone, so a copy with the same contents counts as equal although
  // it is another object.
  friend bool operator==(const Profile& a, const Profile& b) { return a.name == b.name && a.wins == b.wins; }
};
// The generated reader requires both fields with fitting types, so {"name":1} is refused further
// down: the name is not text and wins is absent.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Profile, name, wins)

TEST(ListStat, BuildsFromBareArrayOrObjectFormAndEmptyText) {
  struct Case {
    std::string text;
    std::size_t count;
  };
  // Whichever form the text has, Current is rewritten to the object form with "_list". The bare
  // [1, 2, 3] therefore also parses back with 3 elements under that key.
  for (const Case& c : {Case{"[1, 2, 3]", 3}, Case{R"({"_list": [4]})", 1}, Case{"", 0}}) {
    ListStat<int> stat(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(stat.List().Count(), c.count);
    EXPECT_EQ(nlohmann::json::parse(stat.Current()).at("_list").size(), c.count);
    EXPECT_FALSE(stat.IsDirty());
  }
  EXPECT_THROW(ListStat<int>("[1, "), std::invalid_argument);  // an authored default must be readable
}

TEST(ListStat, EveryChangeOfTheListRewritesCurrentAndMarksDirty) {
  ListStat<std::string> stat(R"(["crate"])");
  int changes = 0;
  engine::Connection c = engine::Connect(stat.Changed(), [&] { ++changes; });
  auto list = stat.Get<ObservableList<std::string>>();  // a handle on the stat's own list
  // The list goes from crate to crate, barrel, and then to barrel alone. Each step signals once,
  // which gives the 2 changes.
  list.Add("barrel");
  list.RemoveAt(0);
  EXPECT_EQ(stat.Current(), R"({"_list":["barrel"]})");
  EXPECT_TRUE(stat.IsDirty());
  EXPECT_EQ(changes, 2);
  EXPECT_THROW(list.RemoveAt(5), std::out_of_range);
}

TEST(ListStat, ReconstructAdoptsTheSavedListAndStopsFollowingTheOldOne) {
  ListStat<int> stat("[1]");
  // This handle stays on the list the stat is about to drop, which is what lets the test change
  // the old list afterwards.
  auto old = stat.List();
  EXPECT_TRUE(stat.Reconstruct(R"({"_list":[7,8]})"));
  EXPECT_EQ(stat.Current(), R"({"_list":[7,8]})");
  EXPECT_EQ(stat.List().Count(), 2u);
  // Adopting a saved text is not a change to be saved, so the stat remains clean.
  EXPECT_FALSE(stat.IsDirty());
  old.Add(99);
  EXPECT_FALSE(stat.IsDirty());
  auto current = stat.List();
  current.Clear();
  EXPECT_TRUE(stat.IsDirty());
  EXPECT_EQ(stat.Current(), R"({"_list":[]})");
}

TEST(StructuredStat, UnreadableSavedTextLeavesTheStatAsItWas) {
  ListStat<int> list("[1, 2]");
  DictStat<std::string, int> dict(R"({"keys":["a"],"values":[1]})");
  ObjectStat<Profile> object(R"({"name":"Ann","wins":3})");
  // Each text goes to all three stats, so it can be wrong in different ways: "_list" is not an
  // array for the list and lacks keys and values for the dictionary. The third text has two keys
  // for one value.
  for (const char* bad : {"not json", R"({"_list": "x"})", R"({"keys":["a","b"],"values":[1]})", R"({"name":1})"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(list.Reconstruct(bad));
    EXPECT_FALSE(dict.Reconstruct(bad));
    EXPECT_FALSE(object.Reconstruct(bad));
  }
  EXPECT_EQ(list.List().Count(), 2u);
  EXPECT_EQ(dict.Dict().At("a"), 1);
  EXPECT_EQ(object.ObjectModel()->wins, 3);
  EXPECT_EQ(object.Current(), R"({"name":"Ann","wins":3})");
}

// ValidateType looks only at the kind of collection, whatever its element type. Get and Set must
// be stricter, since a list of int handed out as a list of string would be read as the wrong type.
TEST(StructuredStat, ValidateTypeAcceptsTheFamilyButGetAndSetDemandTheExactType) {
  ListStat<int> list("");
  DictStat<std::string, int> dict("");
  EXPECT_NO_THROW(list.ValidateType(typeid(ObservableList<std::string>)));
  EXPECT_THROW(list.Get<ObservableList<std::string>>(), std::bad_cast);
  EXPECT_THROW(list.Get<std::string>(), std::bad_cast);
  EXPECT_THROW(list.ValidateType(typeid(ObservableDict<int, int>)), std::bad_cast);
  EXPECT_NO_THROW(dict.ValidateType(typeid(ObservableDict<int, int>)));
  EXPECT_THROW(dict.Set(ObservableDict<int, int>()), std::bad_cast);
  EXPECT_FALSE(list.IsDirty());
  EXPECT_FALSE(dict.IsDirty());
}

TEST(StructuredStat, SetWithACollectionAdoptsItSoTheValueIsNotLost) {
  ListStat<int> stat("[1]");
  ObservableList<int> replacement;
  replacement.Add(5);
  EXPECT_TRUE(stat.Set(replacement));
  EXPECT_EQ(stat.Current(), R"({"_list":[5]})");
  EXPECT_FALSE(stat.Set(replacement));  // already held
  stat.SetIsDirty(false);
  // The stat holds the same list as this handle, not a copy, so the new element shows up in
  // Current without another Set.
  replacement.Add(6);  // the adopted list is followed
  EXPECT_TRUE(stat.IsDirty());
  EXPECT_EQ(stat.Current(), R"({"_list":[5,6]})");
}

TEST(DictStat, ChangesRewriteCurrentInKeyOrder) {
  DictStat<std::string, int> stat("");
  auto dict = stat.Dict();
  // Inserted as b, then a, but written as a, b. The text therefore depends on the contents and not
  // on the order of insertion.
  dict.Set("b", 2);
  dict.Set("a", 1);
  EXPECT_EQ(stat.Current(), R"({"keys":["a","b"],"values":[1,2]})");
  EXPECT_TRUE(stat.IsDirty());
  stat.SetIsDirty(false);
  // Removing an absent key changes nothing, so it must not cause a save.
  EXPECT_FALSE(dict.Remove("zz"));
  EXPECT_FALSE(stat.IsDirty());
  DictStat<std::string, int> loaded(stat.Current());
  EXPECT_EQ(loaded.Dict().At("b"), 2);
}

TEST(ObjectStat, ModelChangesAndNewModelsAreSerializedIntoCurrent) {
  ObjectStat<Profile> stat("");
  EXPECT_EQ(stat.ObjectModel()->wins, 0);  // empty text: a fresh model
  stat.ObjectModel()->SetWins(4);
  EXPECT_EQ(stat.Current(), R"({"name":"","wins":4})");
  EXPECT_TRUE(stat.IsDirty());

  stat.SetIsDirty(false);
  // Another object with equal contents. SerializeObject compares by value and reports no change,
  // just as it does for the model already held.
  auto equal = std::make_shared<Profile>(*stat.ObjectModel());
  EXPECT_FALSE(stat.SerializeObject(equal));
  EXPECT_FALSE(stat.SerializeObject(stat.ObjectModel()));
  EXPECT_FALSE(stat.IsDirty());

  auto other = std::make_shared<Profile>();
  other->name = "Bo";
  EXPECT_TRUE(stat.Set(other));
  EXPECT_EQ(stat.Get<std::shared_ptr<Profile>>(), other);
  EXPECT_EQ(stat.Current(), R"({"name":"Bo","wins":0})");

  // False has two causes here: the first text describes the model already held, the second cannot
  // be parsed. Either way the model stays.
  EXPECT_FALSE(stat.ParseString(stat.Current()));
  EXPECT_FALSE(stat.ParseString("{"));
  EXPECT_TRUE(stat.ParseString(R"({"name":"Cy","wins":9})"));
  EXPECT_EQ(stat.ObjectModel()->name, "Cy");
  // Cleared first, so that a dirty flag after the next line could only come from the old model.
  stat.SetIsDirty(false);
  other->SetWins(1);  // no longer held: ignored
  EXPECT_FALSE(stat.IsDirty());

  EXPECT_TRUE(stat.Reconstruct(""));
  EXPECT_EQ(stat.ObjectModel()->name, "");
  EXPECT_FALSE(stat.IsDirty());
}

}  // namespace
