// The persistent store: seeding, loading with the defaults' bounds, dirty saving, the save timer,
// its error messages and what it does with a damaged save.
#include "game/stats/PlayerStats.h"

#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "foundation/utils/DateTime.h"
#include "game/stats/BoolStat.h"
#include "game/stats/DateStat.h"
#include "game/stats/FloatStat.h"
#include "game/stats/InvalidCastError.h"
#include "game/stats/ListStat.h"
#include "game/stats/LongStat.h"
#include "game/stats/StringStat.h"
#include "game/stats/TempStats.h"
#include "game/stats/player/StatKeys.h"
#include "tests/game/stats/StatsFixture.h"

namespace {

using namespace VelStats;
using engine::SettingKind;
using Game::Scripts::PlayerData;
using stats_testing::StatsFixture;
constexpr auto IntMax = std::numeric_limits<std::int32_t>::max();

using PlayerStatsTest = StatsFixture;

// Starts from an empty settings store, so Initialize takes the seeding path for each stat instead
// of loading.
TEST_F(PlayerStatsTest, FirstRunWritesEveryDefaultUnderItsKeyWithItsKind) {
  PlayerStats::Initialize(PlayerData::Stats());
  struct Expected {
    const char* key;
    engine::SettingValue value;
  };
  const Expected expected[] = {
      {"CurrencyAmount", std::int32_t{0}},
      {"PlayerLevel", std::int32_t{1}},
      {"FirstLevelCompleted", false},
      {"Vibration", true},
      {"LeaderboardLeagueTypeIndex", std::int32_t{-1}},
      {"LeaderboardPosition", std::int32_t{1}},
      {"InventoryList", std::string()},
  };
  const auto entries = Settings().Entries();
  // The size check comes before the loop because the loop only proves that the listed keys exist.
  // With both, a stat seeded without being in the table fails the test as well.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (const auto& e : expected) {
    SCOPED_TRACE(e.key);
    ASSERT_TRUE(Settings().HasKey(e.key));
    // Compares the kind alone, so an entry's value in the table matters here just for its C++
    // type. A PlayerLevel seeded as 2 would pass this line and be caught by the getters below.
    EXPECT_EQ(Settings().KindOf(e.key), engine::KindOfValue(e.value));
  }
  EXPECT_EQ(Settings().GetBool("Vibration"), true);
  EXPECT_FALSE(Settings().HasPendingChanges());  // the seeds are committed at once
  EXPECT_EQ(Data().PlayerLevel(), 1);
  EXPECT_TRUE(Data().Vibration());
  EXPECT_EQ(Data().LeaderboardLeagueIndex(), -1);
  EXPECT_EQ(Data().InventoryList(), "");
  EXPECT_TRUE(PlayerStats::HasStat("LeaderboardLeagueTypeIndex"));
  EXPECT_FALSE(PlayerStats::HasStat("Money"));
  EXPECT_TRUE(logs.Contains("[DEBUG] [PlayerStats] [SaveToSettingsStore]: Value 1 with Key PlayerLevel Saved"));
  // Seeding must leave the stats clean. A flag left set would make the next timed save write the
  // same defaults again.
  for (const auto& [key, stat] : PlayerData::Stats().Entries()) EXPECT_FALSE(stat->IsDirty()) << key;
}

TEST_F(PlayerStatsTest, SavedValuesLoadUnclampedWithTheDefaultsBounds) {
  Settings().SetInt("PlayerLevel", 7);
  Settings().SetInt("CurrencyAmount", 1234);
  Settings().SetBool("Vibration", false);
  Settings().SetString("InventoryList", "3,1;4,1");
  // Only the address is kept. It is compared after loading and never read through, since loading
  // swaps the object in the dictionary.
  auto* defaultLevel = &PlayerData::Stats().At("PlayerLevel");
  PlayerStats::Initialize(PlayerData::Stats());

  EXPECT_EQ(Data().PlayerLevel(), 7);
  EXPECT_EQ(Data().CurrencyAmount(), 1234);
  EXPECT_FALSE(Data().Vibration());
  EXPECT_EQ(Data().InventoryList(), "3,1;4,1");
  EXPECT_NE(&PlayerData::Stats().At("PlayerLevel"), defaultLevel);  // loading put a new object in place
  // The settings entry holds just the number 7, so the bounds of the loaded stat have to come from
  // the default it replaces.
  EXPECT_EQ(PlayerStats::GetMin<std::int32_t>("PlayerLevel"), 1);
  EXPECT_EQ(PlayerStats::GetMax<std::int32_t>("PlayerLevel"), IntMax);
  EXPECT_EQ(PlayerStats::GetMin<std::int32_t>("LeaderboardLeagueTypeIndex"), -1);
  // 0 lies below the minimum of 1 and is stored as 1, which shows that the bounds still act on the
  // object made by loading.
  Data().SetPlayerLevel(0);
  EXPECT_EQ(Data().PlayerLevel(), 1);
  Data().SetCurrencyAmount(-50);
  EXPECT_EQ(Data().CurrencyAmount(), 0);
  EXPECT_TRUE(logs.Contains("[DEBUG] [PlayerStats] : Populating PlayerLevel"));
  EXPECT_TRUE(logs.Contains("[DEBUG] [PlayerStats] [PopulateFromSettingsStore]: Value 7 with Key PlayerLevel Loaded"));
  // Going from 1234 to the clamped 0 is a real change, so this stat is dirty. Vibration was loaded
  // as false and not touched since, and loading by itself must not mark a stat for saving.
  EXPECT_TRUE(PlayerData::Stats().At("CurrencyAmount").IsDirty());
  EXPECT_FALSE(PlayerData::Stats().At("Vibration").IsDirty());
}

TEST_F(PlayerStatsTest, SettingTheSameValueTwiceIsOneChangeAndOneSave) {
  PlayerStats::Initialize(PlayerData::Stats());
  int changes = 0;
  // Connected after Initialize, because loading can replace the stat object and a connection made
  // earlier would stay with the old one.
  engine::Connection c = engine::Connect(PlayerData::Stats().At("CurrencyAmount").Changed(), [&] { ++changes; });
  Data().SetCurrencyAmount(30);
  Data().SetCurrencyAmount(30);
  EXPECT_EQ(changes, 1);
  // The first call writes 30 and clears the dirty flag. The second finds nothing dirty, so the log
  // holds one "stat saved as" line and not two.
  PlayerStats::SaveDirtyStats();
  PlayerStats::SaveDirtyStats();
  EXPECT_EQ(logs.Count("stat saved as"), 1);
  EXPECT_TRUE(logs.Contains("[DEBUG] [PlayerStats] [SaveTimerCoroutine]:  CurrencyAmount stat saved as int"));
  EXPECT_EQ(Settings().GetInt("CurrencyAmount"), 30);
  // A save also has to commit. A value that was set but still pending would read back as 30 above
  // and yet not be on disk.
  EXPECT_FALSE(Settings().HasPendingChanges());
  EXPECT_FALSE(PlayerData::Stats().At("CurrencyAmount").IsDirty());
}

TEST_F(PlayerStatsTest, TimerSavesOneFrameAfterInitializeThenEveryFifteenRealSeconds) {
  PlayerStats::Initialize(PlayerData::Stats());
  Data().SetPlayerLevel(2);
  runtime.GetClock().timeScale = 0.0f;  // real time drives the timer, not game time
  // One frame of 0.1 s is enough for the first save. The timer does not wait a full period before
  // it starts.
  runtime.Step(kFrame);
  EXPECT_EQ(Settings().GetInt("PlayerLevel"), 2);
  // Changed just after the first save, so this value has to wait for the next round of the timer.
  Data().SetPlayerLevel(3);
  // 140 frames of 0.1 s make 14 s since that save, short of the 15 s period, so the store still
  // holds 2. The 11 frames that follow bring it to 15.1 s, just past the period.
  runtime.StepFrames(140, kFrame);  // 14 s
  EXPECT_EQ(Settings().GetInt("PlayerLevel"), 2);
  runtime.StepFrames(11, kFrame);
  EXPECT_EQ(Settings().GetInt("PlayerLevel"), 3);
  EXPECT_FALSE(Settings().HasPendingChanges());
}

TEST_F(PlayerStatsTest, EveryStatKindReadsBackExactlyInTheNextRun) {
  const auto path = std::filesystem::path(::testing::TempDir()) / "stats_round_trip.db";
  std::filesystem::remove(path);
  // The extra ticks are finer than the 999 milliseconds given to the constructor, so a date saved
  // by the second or millisecond would not compare equal after loading.
  const std::int64_t ticks = TarvoUtils::DateTime(2031, 12, 31, 23, 59, 59, 999).Ticks() + 1234;
  // Both runs build their stats from scratch with the same defaults, so whatever differs from a
  // default in the second run can only have come from the file.
  auto makeDefaults = [] {
    StatDictionary stats;
    stats.Add("Long", std::make_shared<LongStat>(std::numeric_limits<std::int64_t>::min(),
                                                 std::numeric_limits<std::int64_t>::max(), 0));
    stats.Add("Float", std::make_shared<FloatStat>(-1.0f, 1.0f, 0.0f));
    stats.Add("Flag", std::make_shared<BoolStat>(false));
    stats.Add("Date", std::make_shared<DateStat>());
    stats.Add("Text", std::make_shared<StringStat>("x"));
    stats.Add("List", std::make_shared<ListStat<int>>(""));
    return stats;
  };
  {
    engine::SetSettings(engine::SettingsStore::Open(path));
    StatDictionary stats = makeDefaults();
    PlayerStats::Initialize(stats);
    // One above the lowest 64-bit value needs full integer precision. Passed through a double it
    // would round to the minimum itself and the comparison below would fail.
    stats.Set<std::int64_t>("Long", std::numeric_limits<std::int64_t>::min() + 1);
    stats.Set("Float", 0.1f);
    stats.Set("Flag", true);
    stats.Set("Date", TarvoUtils::DateTime(ticks));
    // The length is given because the text has a zero byte inside. Its 7 bytes are c, a, f, two
    // for the accented letter, the zero and z; without the length the string would end after 5.
    stats.Set(std::string("Text"), std::string("caf\xC3\xA9\0z", 7));
    // No Set is needed. Get returns a handle on the stat's own list, and adding to it marks the
    // stat dirty for the save below.
    stats.At("List").Get<ObservableList<int>>().Add(-8);
    PlayerStats::SaveDirtyStats();
  }
  engine::SetSettings(engine::SettingsStore::Open(path));  // closes the first store
  StatDictionary stats = makeDefaults();
  PlayerStats::Initialize(stats);
  EXPECT_EQ(stats.Get<std::int64_t>("Long"), std::numeric_limits<std::int64_t>::min() + 1);
  EXPECT_EQ(stats.Get<float>("Float"), 0.1f);
  EXPECT_TRUE(stats.Get<bool>("Flag"));
  EXPECT_EQ(stats.Get<TarvoUtils::DateTime>("Date").Ticks(), ticks);
  EXPECT_EQ(stats.Get<std::string>("Text"), std::string("caf\xC3\xA9\0z", 7));
  EXPECT_EQ(stats.At("List").Get<ObservableList<int>>().Items(), std::vector<int>{-8});
  // A date is stored as its tick count and a list as its JSON text, so neither needs a setting
  // kind of its own.
  EXPECT_EQ(Settings().KindOf("Date"), SettingKind::Long);
  EXPECT_EQ(Settings().KindOf("List"), SettingKind::String);
  EXPECT_EQ(stats.GetMax<float>("Float"), 1.0f);
  EXPECT_TRUE(logs.Contains("Value 12/31/2031 23:59:59 with key Date Loaded"));
  EXPECT_TRUE(logs.Contains("with key Long Loaded"));
  // SetSettings hands back the previous store, and dropping that result closes it. This has to
  // happen before the file is removed.
  engine::SetSettings(engine::SettingsStore::OpenInMemory());
  std::filesystem::remove(path);
}

TEST_F(PlayerStatsTest, ARowTheStoreCannotDecodeIsNotOverwrittenByTheStartUpSave) {
  // The process id in the name keeps test processes that run at the same time from sharing a file.
  const auto path =
      std::filesystem::path(::testing::TempDir()) / ("stats_unreadable_" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(path);
  // Writes past SettingsStore through a connection of its own, to create rows the store's setters
  // would not produce. A failed ASSERT_EQ leaves only this lambda, not the test.
  auto rawSql = [&](const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  };
  engine::SetSettings(engine::SettingsStore::Open(path));
  engine::SetSettings(engine::SettingsStore::OpenInMemory());  // the file exists with our schema
  rawSql("INSERT INTO settings VALUES ('PlayerLevel', 0, 'seven'); INSERT INTO settings VALUES ('Vibration', 7, 1);");

  engine::SetSettings(engine::SettingsStore::Open(path));
  StatDictionary stats = PlayerData::DefaultStats();
  PlayerStats::Initialize(stats);
  EXPECT_EQ(stats.Get<std::int32_t>("PlayerLevel"), 1);
  EXPECT_TRUE(logs.Contains("The saved entry \"PlayerLevel\" cannot be read"));
  // Both ways of saving get their chance: the direct call, and the timer, whose first save comes
  // one frame after Initialize. Neither may write PlayerLevel, because keeping the default did not
  // make it dirty.
  PlayerStats::SaveDirtyStats();
  runtime.StepFrames(2, kFrame);
  engine::SetSettings(engine::SettingsStore::Open(path));  // what the file holds now
  EXPECT_TRUE(Settings().HasUnreadableEntry("PlayerLevel")) << "left as stored";
  EXPECT_TRUE(Settings().HasUnreadableEntry("Vibration"));
  // The fallback of -1 tells a missing row from a seeded one: without seeding this would read -1
  // and not 0.
  EXPECT_EQ(Settings().GetInt("CurrencyAmount", -1), 0) << "the other stats are seeded as usual";

  stats = PlayerData::DefaultStats();
  PlayerStats::Initialize(stats);
  // 4 differs from the default 1, so the stat turns dirty and the save replaces its row. Saving
  // goes stat by stat, which is why the untouched Vibration row is still unreadable afterwards.
  stats.Set<std::int32_t>("PlayerLevel", 4);  // the game's own change replaces the row
  PlayerStats::SaveDirtyStats();
  engine::SetSettings(engine::SettingsStore::Open(path));
  EXPECT_EQ(Settings().GetInt("PlayerLevel"), 4);
  EXPECT_TRUE(Settings().HasUnreadableEntry("Vibration"));
  engine::SetSettings(engine::SettingsStore::OpenInMemory());
  std::filesystem::remove(path);
}

TEST_F(PlayerStatsTest, ADamagedEntryKeepsItsDefaultAndIsLeftOnDiskUntilANewValueIsSaved) {
  StatDictionary stats = PlayerData::DefaultStats();
  // A default with one element makes the check below meaningful: a stat that fell back to an empty
  // list would not pass as one that kept its default.
  stats.Add("Seen", std::make_shared<ListStat<int>>("[1]"));
  Settings().SetString("PlayerLevel", "seven");
  // If the Int 0 were converted to a bool it would give false. The default is true, so reading
  // true below proves that an entry of another kind is refused, not converted.
  Settings().SetInt("Vibration", 0);
  Settings().SetLong("InventoryList", 5);
  // JSON cut off in the middle of the array. The entry has the right kind, String, and fails only
  // when its text is parsed.
  Settings().SetString("Seen", "{\"_list\": [1,");
  Settings().SetInt("CurrencyAmount", 900);
  Settings().Save();

  PlayerStats::Initialize(stats);

  EXPECT_EQ(stats.Get<std::int32_t>("PlayerLevel"), 1);
  EXPECT_TRUE(stats.Get<bool>("Vibration"));
  EXPECT_EQ(stats.Get<std::string>("InventoryList"), "");
  EXPECT_EQ(stats.At("Seen").Get<ObservableList<int>>().Items(), std::vector<int>{1});
  EXPECT_EQ(stats.Get<std::int32_t>("CurrencyAmount"), 900);  // the others load as usual
  for (const char* key : {"PlayerLevel", "Vibration", "InventoryList", "Seen"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(logs.Contains(std::string("The saved entry \"") + key + "\""));
    EXPECT_FALSE(stats.At(key).IsDirty());
  }
  EXPECT_TRUE(logs.Contains("\"PlayerLevel\" is not readable as an Int (it is a String entry)"));

  // The kept defaults are clean, so neither this call nor the timer writes them over the damaged
  // entries.
  PlayerStats::SaveDirtyStats();
  runtime.StepFrames(2, kFrame);
  EXPECT_EQ(Settings().GetString("PlayerLevel"), "seven");
  EXPECT_EQ(Settings().KindOf("Vibration"), SettingKind::Int);
  EXPECT_EQ(Settings().GetString("Seen"), "{\"_list\": [1,");

  stats.Set<std::int32_t>("PlayerLevel", 4);
  PlayerStats::SaveDirtyStats();
  // Saving the new value also turns the entry's kind from String into Int, so the next run can
  // load it.
  EXPECT_EQ(Settings().KindOf("PlayerLevel"), SettingKind::Int);
  EXPECT_EQ(Settings().GetInt("PlayerLevel"), 4);
}

// A stat of a type the store cannot persist.
class VectorStat final : public BaseStat {
 public:
  // The type reported here is the one the loading error names, as in "Wrong Type double" below.
  const std::type_info& GetStatType() const override { return typeid(double); }

 protected:
  const void* GetValue(const std::type_info&) const override { return &_value; }

 private:
  double _value = 0;
};

TEST_F(PlayerStatsTest, ProgrammingErrorsThrowWithTheirMessages) {
  PlayerStats::Initialize(PlayerData::Stats());
  EXPECT_THROW(PlayerStats::Get<std::int32_t>("NoSuchKey"), std::out_of_range);
  EXPECT_THROW(PlayerStats::Get<std::int32_t>("Vibration"), std::bad_cast);
  // Both types are numerical, but the stat holds a 32-bit integer and no conversion is made, so
  // asking for a float is a bad cast.
  EXPECT_THROW(PlayerStats::GetMax<float>("PlayerLevel"), std::bad_cast);
  try {
    // Here the type does match the stat. The call fails because a bool has no bounds, which is
    // reported with an exception of its own.
    PlayerStats::GetMax<bool>("Vibration");
    ADD_FAILURE() << "no exception";
  } catch (const CustomStatException& e) {
    EXPECT_STREQ(e.what(), "Given Type: bool is NOT numerical");
  }

  StatDictionary unsaved;
  unsaved.Add("Odd", std::make_shared<VectorStat>());
  // The store has no entry "Odd" yet, so Initialize tries to write the default and fails there.
  EXPECT_THROW(PlayerStats::Initialize(unsaved), std::bad_cast);  // seeding
  // With an entry present the same call takes the loading path, which rejects the type with a
  // different exception and message.
  Settings().SetInt("Odd", 1);
  try {
    PlayerStats::Initialize(unsaved);  // loading
    ADD_FAILURE() << "no exception";
  } catch (const InvalidCastError& e) {
    EXPECT_STREQ(e.what(), "Wrong Type double in default player data dictionary ");
  }
}

TEST_F(PlayerStatsTest, TempStatsWorkInMemoryOnly) {
  StatDictionary temp;
  temp.Add("Combo", std::make_shared<IntStat>(0, 10));
  TempStats::Initialize(temp);
  // 12 is above the maximum of 10 and is stored as 10, so temporary stats clamp just as saved ones
  // do.
  TempStats::Set<std::int32_t>("Combo", 12);
  EXPECT_EQ(TempStats::Get<std::int32_t>("Combo"), 10);
  EXPECT_EQ(TempStats::GetMax<std::int32_t>("Combo"), 10);
  EXPECT_THROW(TempStats::GetMin<std::string>("Combo"), CustomStatException);
  runtime.StepFrames(3, kFrame);
  EXPECT_FALSE(Settings().HasKey("Combo"));
  EXPECT_TRUE(PlayerData::TmpStats().Entries().empty());
}

}  // namespace
