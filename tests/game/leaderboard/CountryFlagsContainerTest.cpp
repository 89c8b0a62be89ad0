/*
 * Checks how country codes turn into flags and how the leaderboard database picks names and flags.
 * Most tests start from the hand-built container of SmallContainer, so the expected flag of a code
 * is known. Random picks go through the shared LeaderboardRandom source, which the fixture seeds
 * before a test begins. Loading reads below the asset root that the fixture sets; one test points
 * that root at a temporary directory and has to clear the asset cache around it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "game/leaderboard/CountryFlagsContainer.h"
#include "game/leaderboard/LeaderboardDatabase.h"
#include "game/leaderboard/LeaderboardRandom.h"
#include "tests/game/leaderboard/LeaderboardFixture.h"

namespace {

using namespace leaderboard_testing;
using Game::Scripts::Models::Leaderboards::CountryFlag;
using Game::Scripts::Models::Leaderboards::CountryFlagsContainer;
using Game::Scripts::Models::Leaderboards::CountryFlagsDictionary;
using Protokit::TarvoFakeLeaderboard::Scripts::LeaderboardDatabase;
using Protokit::TarvoFakeLeaderboard::Scripts::LeaderboardRandom;

using CountryFlagsTest = LeaderboardFixture;

// The three flags differ in colour, so an equality check tells which entry a lookup returned.
const CountryFlag Grey{{0.5f, 0.5f, 0.5f, 1.0f}, ""};
const CountryFlag Red{{1.0f, 0.0f, 0.0f, 1.0f}, ""};
const CountryFlag Blue{{0.0f, 0.0f, 1.0f, 1.0f}, ""};

// Holds two codes, de (red) and row (blue), over a grey default. The database test relies on row
// being blue, since that is the flag it expects for the player.
CountryFlagsContainer SmallContainer() {
  CountryFlagsContainer container;
  container.SetDefaultFlag(Grey);
  CountryFlagsDictionary flags;
  flags["de"] = Red;
  flags["row"] = Blue;
  container.SetFlags(flags);
  return container;
}

TEST_F(CountryFlagsTest, LooksCodesUpInLowerCaseAndFallsBackToTheDefault) {
  const auto container = SmallContainer();
  struct Case {
    const char* code;
    const CountryFlag* expected;
    bool logged;
  };
  // A code is lowered before the lookup: "Row" becomes "row" and gives Blue. An unknown code such
  // as "xx" falls back quietly, while an empty one falls back and logs.
  const Case cases[] = {
      {"de", &Red, false}, {"DE", &Red, false}, {"Row", &Blue, false}, {"xx", &Grey, false}, {"", &Grey, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Captured lines pile up, so they are dropped here to tie the log check to the current code.
    logs.lines.clear();
    EXPECT_EQ(container.GetFlag(c.code), *c.expected);
    EXPECT_EQ(logs.Contains("Country Code is NULL or EMPTY!!!"), c.logged);
  }
  // SetFlags is not called here: a lookup still has the default to return, and a random pick has
  // no key to choose from.
  CountryFlagsContainer noDictionary;
  noDictionary.SetDefaultFlag(Grey);
  EXPECT_EQ(noDictionary.GetFlag("de"), Grey);
  EXPECT_EQ(noDictionary.GetRandomCountryCode(), "");
}

TEST_F(CountryFlagsTest, RandomCodeIsAnyKeyAndFollowsTheSeed) {
  const auto container = SmallContainer();
  std::set<std::string> seen;
  // With two equally likely keys, 100 draws miss one of them with a chance of about 2 to the power
  // -99. Comparing whole sets also catches a code that is not a key.
  for (int i = 0; i < 100; ++i) seen.insert(container.GetRandomCountryCode());
  EXPECT_EQ(seen, (std::set<std::string>{"de", "row"}));
  // Ten draws are joined into one string, so the comparison covers their order as well as their
  // values.
  LeaderboardRandom::Seed(3);
  std::string first;
  for (int i = 0; i < 10; ++i) first += container.GetRandomCountryCode();
  LeaderboardRandom::Seed(3);
  std::string second;
  for (int i = 0; i < 10; ++i) second += container.GetRandomCountryCode();
  EXPECT_EQ(first, second);
}

TEST_F(CountryFlagsTest, AuthoredFlagsLoadWithThePlayersOwn) {
  std::string error;
  auto container = CountryFlagsContainer::Load("Data/Leaderboard/CountryFlags", &error);
  ASSERT_NE(container, nullptr) << error;
  ASSERT_TRUE(container->Flags().has_value());
  EXPECT_GE(container->Flags()->Count(), 20u);
  EXPECT_TRUE(container->Flags()->ContainsKey("row"));
  // If row had the default's look, the player's flag could not be told from a failed lookup.
  EXPECT_NE(container->GetFlag("row"), container->DefaultFlag());
  for (const auto& code : container->Flags()->Keys()) {
    // GetFlag searches in lower case, so a key authored with a capital letter could not be found.
    EXPECT_EQ(code, [&] {
      std::string lower = code;
      // The lambda takes an unsigned char because std::tolower is undefined for negative values
      // other than EOF.
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
      return lower;
    }());
  }
}

TEST_F(CountryFlagsTest, BrokenFlagsFileIsReportedAndTheBoardShowsDefaultFlags) {
  // The process id keeps test processes that run side by side out of each other's directory.
  const auto root = std::filesystem::temp_directory_path() / ("leaderboard_flags_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Data");
  // The colour is a word where numbers belong. The stream is a temporary, so the file is flushed
  // and closed at the end of this statement, before Load reads it.
  std::ofstream(root / "Data" / "Flags.json") << R"({"defaultFlag": {"color": "red"}})";
  engine::Assets::SetRoot(root.string());
  engine::Assets::ClearCache();
  std::string error;
  EXPECT_EQ(CountryFlagsContainer::Load("Data/Flags", &error), nullptr);
  EXPECT_NE(error.find("Flags"), std::string::npos) << error;
  EXPECT_EQ(CountryFlagsContainer::Load("Data/Missing", &error), nullptr);
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(root);
  // Drops what was cached under the removed root; the next fixture sets its own root again.
  engine::Assets::ClearCache();
}

TEST_F(CountryFlagsTest, DatabaseNamesThePlayerYouAndOthersFromTheList) {
  ASSERT_EQ(LeaderboardDatabase::names.size(), 20u);
  EXPECT_STREQ(LeaderboardDatabase::names.front(), "Luke");
  EXPECT_STREQ(LeaderboardDatabase::names.back(), "Christine");
  LeaderboardDatabase database;
  database.SetCountryFlagsContainer(std::make_shared<CountryFlagsContainer>(SmallContainer()));
  EXPECT_EQ(database.GetName(true), "YOU");
  EXPECT_EQ(database.GetFlag(true), Blue);
  std::set<std::string> names;
  // With 20 equally likely names, 400 draws leave a given one out with a chance of 0.95^400, about
  // 1 in 800 million, so the count of 20 below is dependable.
  for (int i = 0; i < 400; ++i) {
    names.insert(database.GetName(false));
    const CountryFlag flag = database.GetFlag(false);
    EXPECT_TRUE(flag == Red || flag == Blue);
  }
  EXPECT_EQ(names.size(), 20u);
  EXPECT_EQ(database.PlayerCountryCode(), "");
}

}  // namespace
