/*
 * Takes the table through whole showings: UpdateLeaderboard reads the saved league and position,
 * corrects or promotes them and draws the climb, then PlayUpdateAnimation saves the result and
 * plays it. Because the save comes before the animation, tests can check it without stepping the
 * clock, while callbacks need time to run. Store puts a chosen start into the save before an
 * update. Positions count down to 1, so a climb lowers the number.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/leaderboard/LeaderboardLeagueIndicatorElement.h"
#include "game/leaderboard/LeaderboardRandom.h"
#include "tests/game/leaderboard/LeaderboardFixture.h"

namespace {

using namespace leaderboard_testing;
using Protokit::TarvoFakeLeaderboard::Scripts::LeaderboardRandom;
using Protokit::TarvoFakeLeaderboard::UI::LeagueData;

using LeaderboardTableTest = LeaderboardFixture;

// Two small leagues whose climbs are fixed, so a test can predict every number.
std::vector<LeagueData> FixedLeagues(int progress) {
  // Lowest and highest climb are equal, which leaves the random draw a single result.
  return {{"FIRST", 40, progress, progress}, {"SECOND", 80, progress, progress}};
}

TEST_F(LeaderboardTableTest, FreshSaveStartsAtTheBottomOfTheFirstLeague) {
  auto& table = BuildTable();
  table.Initialize();  // the stats are declared from the start: nothing to seed
  EXPECT_EQ(StoredLeague(), -1);
  EXPECT_EQ(StoredPosition(), 1);

  // League -1 stands for a save that has not entered a league. The update moves it to league 0 and
  // puts the player in the last place, whatever position was saved.
  table.UpdateLeaderboard();
  EXPECT_EQ(table.CurrentLeagueDataIndex(), 0);
  EXPECT_EQ(StoredLeague(), 0);
  EXPECT_EQ(table.PlayerCurrentPosition(), table.LeagueData()[0].PlayerCount);
  EXPECT_GE(table.ProgressAmount(), table.LeagueData()[0].MINProgressAmount);
  EXPECT_LE(table.ProgressAmount(), table.LeagueData()[0].MAXProgressAmount);
  EXPECT_FLOAT_EQ(Frame().ReorderingTime(), LeaderboardTableElement::MovementTime(table.ProgressAmount()));
  EXPECT_EQ(Frame().ProgressAmount(), table.ProgressAmount());
}

TEST_F(LeaderboardTableTest, ClimbNeverPassesFirstPlaceAndIsSaved) {
  struct Case {
    int position, drawn, expectedProgress, expectedPosition;
  };
  // The drawn climb is cut to position - 1: from 3 a draw of 5 becomes 2 and ends at 1, and from 2
  // a draw of 9 becomes 1. A draw of 0 keeps the place and must still call back.
  const Case cases[] = {
      {50, 3, 3, 47}, {3, 5, 2, 1}, {2, 1, 1, 1}, {2, 9, 1, 1}, {10, 8, 8, 2}, {30, 0, 0, 30},
  };
  auto& table = BuildTable();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position * 100 + c.drawn);
    table.SetLeagueData(FixedLeagues(c.drawn));
    Store(0, c.position);
    table.UpdateLeaderboard();
    EXPECT_EQ(table.ProgressAmount(), c.expectedProgress);
    bool done = false;
    table.PlayUpdateAnimation([&] { done = true; });
    // No time has passed since the call, so this shows that the save does not wait for the
    // animation.
    EXPECT_EQ(StoredPosition(), c.expectedPosition);
    EXPECT_EQ(StoredLeague(), 0);
    Run(3.5);
    EXPECT_TRUE(done);
    table.Reset();
  }
  // Passes the changed stats on to the settings store. The 30 expected there comes from the last
  // case, which climbs by 0.
  VelStats::PlayerStats::SaveDirtyStats();
  EXPECT_EQ(engine::Settings().GetInt("LeaderboardPosition"), 30);
  EXPECT_EQ(engine::Settings().GetInt("LeaderboardLeagueTypeIndex"), 0);
}

TEST_F(LeaderboardTableTest, RandomClimbCoversTheLeagueRangeInclusive) {
  auto& table = BuildTable();
  // The position is far larger than the widest climb, so the cut at first place cannot distort the
  // range.
  table.SetLeagueData({{"WIDE", 100000, 3, 8}, {"NEXT", 10, 1, 1}});
  std::set<int> seen;
  // A given one of the six values stays out of 300 even draws with a chance of (5/6)^300, which is
  // negligible.
  for (int i = 0; i < 300; ++i) {
    Store(0, 100000);
    table.UpdateLeaderboard();
    seen.insert(table.ProgressAmount());
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7, 8}));

  // The same seed draws the same climbs.
  std::vector<int> first, second;
  // Both vectors go through the same loop, and the seed is set again before each one.
  for (auto* draws : {&first, &second}) {
    LeaderboardRandom::Seed(7);
    for (int i = 0; i < 20; ++i) {
      Store(0, 100000);
      table.UpdateLeaderboard();
      draws->push_back(table.ProgressAmount());
    }
  }
  EXPECT_EQ(first, second);
}

TEST_F(LeaderboardTableTest, MovementTimeGrowsLinearlyFromHalfASecondToTwo) {
  // The time is 0.5 + (progress - 1) * 1.5 / 19 with progress held between 1 and 20. That gives
  // about 0.58 s for 2 and 1.21 s for 10, while 0 and 25 get the times of 1 and 20.
  const std::pair<int, float> cases[] = {{0, 0.5f},  {1, 0.5f}, {2, 0.5f + 1.5f / 19.0f}, {10, 0.5f + 9 * 1.5f / 19.0f},
                                         {20, 2.0f}, {25, 2.0f}};
  for (const auto& [progress, seconds] : cases) {
    SCOPED_TRACE(progress);
    EXPECT_FLOAT_EQ(LeaderboardTableElement::MovementTime(progress), seconds);
  }
}

TEST_F(LeaderboardTableTest, FirstPlacePromotesAndShowsTheNewLeague) {
  auto& table = BuildTable();
  // First place in league 1 means that league is finished, so the update moves on to league 2 and
  // to its last place, 250.
  Store(1, 1);
  table.UpdateLeaderboard();
  EXPECT_EQ(table.CurrentLeagueDataIndex(), 2);
  EXPECT_EQ(table.CurrentLeagueData().LeagueName, "GOLD");
  EXPECT_EQ(StoredLeague(), 2);
  EXPECT_EQ(table.PlayerCurrentPosition(), 250);
  // Saved with the league, so a showing cut short cannot promote a second time.
  EXPECT_EQ(StoredPosition(), 250);
  auto* leagueName = tableObject->Find("LeagueName")->GetComponent<engine::Text>();
  EXPECT_EQ(leagueName->GetText(), "GOLD LEAGUE");

  // Which badge images are on: background, frame, dark cup, lit cup.
  const std::vector<std::vector<bool>> expected = {{false, false, false, true},
                                                   {false, false, false, true},
                                                   {true, true, false, true},
                                                   {false, false, true, false},
                                                   {false, false, true, false}};
  // In league order, matching the rows above: the two leagues before GOLD are passed, GOLD is
  // current and the two after it are locked.
  const char* names[] = {"BRONZE", "SILVER", "GOLD", "PLATINUM", "DIAMOND"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(names[i]);
    engine::GameObject* badge = tableObject->Find(std::string("Leagues/League_") + names[i]);
    ASSERT_NE(badge, nullptr);
    const char* parts[] = {"Background", "OuterFrame", "CupOff", "CupOn"};
    for (std::size_t p = 0; p < 4; ++p) EXPECT_EQ(badge->Find(parts[p])->ActiveSelf(), expected[i][p]) << parts[p];
  }
}

TEST_F(LeaderboardTableTest, ShowingCutShortBeforeItsClimbDoesNotSkipALeague) {
  auto& table = BuildTable();
  Store(0, 1);
  table.UpdateLeaderboard();  // promoted; the panel closes before the climb plays
  EXPECT_EQ(StoredLeague(), 1);
  // The first update also saved the last place of league 1. With first place still in the save,
  // this one would promote again.
  table.UpdateLeaderboard();
  EXPECT_EQ(table.CurrentLeagueDataIndex(), 1);
  EXPECT_EQ(StoredLeague(), 1);
}

TEST_F(LeaderboardTableTest, ClimbIsAppliedOncePerShowing) {
  auto& table = BuildTable();
  table.SetLeagueData(FixedLeagues(4));
  Store(0, 20);
  table.UpdateLeaderboard();
  int calls = 0;
  table.PlayUpdateAnimation([&] { ++calls; });
  table.PlayUpdateAnimation([&] { ++calls; });  // answered at once, stores nothing
  // The one call so far is the second callback; the first waits for the animation.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(StoredPosition(), 16);
  // A climb of 4 takes 0.5 + 0.74 + 0.5 s, about 1.74 s, so the first callback comes within these
  // 2 s.
  Run(2.0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(StoredPosition(), 16);
}

TEST_F(LeaderboardTableTest, CompletedBoardCallsBackAtOnceAndStoresNothing) {
  auto& table = BuildTable();
  const int last = static_cast<int>(table.LeagueData().size()) - 1;
  // First place in the last league leaves nowhere to be promoted to, which is what completes the
  // board.
  Store(last, 1);
  // Flushes the write of Store, so that pending changes found at the end could only come from the
  // update or the animation call.
  VelStats::PlayerStats::SaveDirtyStats();
  table.UpdateLeaderboard();
  EXPECT_TRUE(table.IsLeaderboardCompleted());
  EXPECT_EQ(table.ProgressAmount(), 0);
  EXPECT_EQ(table.CurrentLeagueDataIndex(), last);
  int raised = 0;
  auto connection = engine::Connect(table.ProgressUpdateCompleted(), [&] { ++raised; });
  bool done = false;
  table.PlayUpdateAnimation([&] { done = true; });
  // Checked without stepping the clock: the callback runs inside the call.
  EXPECT_TRUE(done);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(StoredPosition(), 1);
  EXPECT_EQ(StoredLeague(), last);
  EXPECT_FALSE(engine::Settings().HasPendingChanges());
}

TEST_F(LeaderboardTableTest, StoredLeagueOutsideTheAuthoredOnesIsBroughtBack) {
  auto& table = BuildTable();
  const int last = static_cast<int>(table.LeagueData().size()) - 1;
  // A league number past the end is brought back to the last league and logged, while the position
  // of 300 is kept. The -1 case further down differs, as its position of 17 is replaced.
  Store(last + 5, 300);
  table.UpdateLeaderboard();
  EXPECT_EQ(table.CurrentLeagueDataIndex(), last);
  EXPECT_EQ(StoredLeague(), last);
  EXPECT_EQ(table.PlayerCurrentPosition(), 300);
  EXPECT_TRUE(logs.Contains("does not exist"));

  // Before the first league with any position: the bottom of league 0.
  Store(-1, 17);
  table.UpdateLeaderboard();
  EXPECT_EQ(table.CurrentLeagueDataIndex(), 0);
  EXPECT_EQ(table.PlayerCurrentPosition(), table.LeagueData()[0].PlayerCount);
}

TEST_F(LeaderboardTableTest, NoLeaguesShowsNothingAndStillCallsBack) {
  auto& table = BuildTable();
  // Without leagues there is nothing to climb, yet a host that waits for the callback must still
  // get it.
  table.SetLeagueData({});
  Store(0, 12);
  table.UpdateLeaderboard();
  bool done = false;
  table.PlayUpdateAnimation([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(StoredPosition(), 12);
}

TEST_F(LeaderboardTableTest, ClimbReportsItsEndAfterTheAnimation) {
  auto& table = BuildTable();
  table.SetLeagueData(FixedLeagues(10));
  Store(0, 40);
  table.UpdateLeaderboard();
  // For a climb of 10 this is about 1.21 s. With half a second of growing before it and of
  // shrinking after it the end comes at about 2.21 s. The two runs below stop shortly before and
  // shortly after that.
  const float travel = LeaderboardTableElement::MovementTime(10);
  std::vector<std::string> order;
  auto connection = engine::Connect(table.ProgressUpdateCompleted(), [&] { order.push_back("progress"); });
  table.PlayUpdateAnimation([&] { order.push_back("callback"); });
  Run(0.5 + travel + 0.5 - 0.05);
  EXPECT_TRUE(order.empty());
  Run(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"progress", "callback"}));
  // The remaining handler is the one this test connected. A handler left by the table would run
  // again at the next climb.
  EXPECT_EQ(table.ProgressUpdateCompleted().HandlerCount(), 1u);  // the table's own handler is gone
  EXPECT_EQ(Frame().OrderingCompleted().HandlerCount(), 0u);
}

TEST_F(LeaderboardTableTest, HostDrivesTheBoardThroughItsInterface) {
  BuildTable();
  auto* host = tableObject->GetComponent<Game::Scripts::ILeaderboardTableElement>();
  ASSERT_NE(host, nullptr);
  host->Initialize();
  host->UpdateLeaderboard();
  // Read after the update, which takes a fresh save from place 1 to the bottom of the league; from
  // 1 no climb could lower the number.
  const int start = StoredPosition();
  bool done = false;
  host->PlayUpdateAnimation([&] { done = true; });
  Run(3.5);
  EXPECT_TRUE(done);
  EXPECT_LT(StoredPosition(), start);
  host->ResetCompetitorsFrame();
  // The top slot: row 0 is back in its authored place even if it wrapped during the climb.
  EXPECT_FLOAT_EQ(Rows()[0]->SelfRectTransform()->AnchoredPosition().y, 111.0f);
}

TEST_F(LeaderboardTableTest, BoardDestroyedMidClimbLeavesNothingBehind) {
  auto& table = BuildTable();
  table.SetLeagueData(FixedLeagues(6));
  Store(0, 30);
  table.UpdateLeaderboard();
  bool done = false;
  table.PlayUpdateAnimation([&] { done = true; });
  // The first 0.5 s go to growing the player's row, so the travel of about 0.89 s for 6 places is
  // 0.3 s in.
  Run(0.8);  // rows travelling, the player's rank counting
  runtime.Destroy(*tableObject);
  // Longer than the rest of the climb, so a tween or callback that outlived the board would act
  // here.
  Run(3.0);
  EXPECT_FALSE(done);               // the host that waited is gone with it
  EXPECT_EQ(StoredPosition(), 24);  // the climb was saved when it began
}

}  // namespace
