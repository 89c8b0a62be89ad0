/*
 * Moves and re-ranks single rows of the authored table and switches one league badge through its
 * states. The tests build the table, take a row from Rows() and drive it by stepping the virtual
 * clock. A row that reaches its lower bound reappears at the upper one and raises SentToTop, and
 * that signal is also what makes it take over a new rank.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.h"
#include "game/leaderboard/LeaderboardLeagueIndicatorElement.h"
#include "tests/game/leaderboard/LeaderboardFixture.h"

namespace {

using namespace leaderboard_testing;
using Protokit::TarvoFakeLeaderboard::Scripts::LeaderboardLeagueIndicatorElement;
using Protokit::TarvoFakeLeaderboard::Scripts::LeagueIndicatorState;

using LeaderboardRowTest = LeaderboardFixture;

// Travel is vertical, so the tests read and set the anchored y alone; PlaceAt puts x at 0.
float Y(LeaderboardCompetitorElement& row) { return row.SelfRectTransform()->AnchoredPosition().y; }
void PlaceAt(LeaderboardCompetitorElement& row, float y) { row.SelfRectTransform()->SetAnchoredPosition({0.0f, y}); }

TEST_F(LeaderboardRowTest, TravelCoversExactlyItsAmountWhateverTheFrameTimes) {
  BuildTable();
  auto& row = *Rows()[0];
  row.SetIsPlayer(false);
  // The uneven frames add up to 1.32 s for a travel of 1 s, so the end falls inside a frame and
  // further time passes after it.
  const std::vector<double> frames = {0.013, 0.21, 0.05, 0.33, 0.017, 0.3, 0.3, 0.1};
  struct Case {
    float start, lower, upper, expected;
    int wraps;
  };
  // The first bounds are out of reach: 0 - 166.5 = -166.5. The second span 277.5, five pitches of
  // 55.5: -166.5 lies below -138.75, and adding 277.5 gives 111 after one wrap.
  const Case cases[] = {{0.0f, -1000.0f, 1000.0f, -166.5f, 0}, {0.0f, -138.75f, 138.75f, 111.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lower);
    PlaceAt(row, c.start);
    int wraps = 0;
    auto connection = engine::Connect(row.SentToTop(), [&](LeaderboardCompetitorElement& r) {
      EXPECT_EQ(&r, &row);
      ++wraps;
    });
    // Masking is turned off first, so the Maskable check at the end proves that the finished
    // travel turned it on again.
    row.SetElementMask(false);
    row.StartMoving(166.5f, 1.0f, c.lower, c.upper);
    for (double f : frames) runtime.Step(f);
    EXPECT_FALSE(row.IsMoving());
    EXPECT_NEAR(Y(row), c.expected, 1e-3);
    EXPECT_EQ(wraps, c.wraps);
    EXPECT_TRUE(row.GetGameObject().Find("Background")->GetComponent<engine::Image>()->Maskable());
  }
}

TEST_F(LeaderboardRowTest, ReachingTheLowerBoundWrapsOnceKeepingTheOvershoot) {
  BuildTable();
  auto& row = *Rows()[0];
  PlaceAt(row, -100.0f);
  int wraps = 0;
  auto connection = engine::Connect(row.SentToTop(), [&](LeaderboardCompetitorElement&) { ++wraps; });
  // The speed is 100 units a second. The first quarter second ends at -125, still above the bound.
  // The second would end at -150, which is 11.25 past it, so the row lands at 138.75 - 11.25 =
  // 127.5. The third step must change nothing, as the travel is over.
  row.StartMoving(50.0f, 0.5f, -138.75f, 138.75f);
  runtime.Step(0.25);
  EXPECT_NEAR(Y(row), -125.0f, 1e-3);
  EXPECT_EQ(wraps, 0);
  runtime.Step(0.25);
  EXPECT_NEAR(Y(row), 127.5f, 1e-3);
  EXPECT_EQ(wraps, 1);
  runtime.Step(0.25);
  EXPECT_NEAR(Y(row), 127.5f, 1e-3);
  EXPECT_EQ(wraps, 1);
}

TEST_F(LeaderboardRowTest, WrappedRowBecomesTheCompetitorFiveRanksAhead) {
  BuildTable();
  // The player at 50 stands in row 2, so the rows show 48 to 52 and the bottom one has 52.
  Frame().UpdateProgress(50, 0.5f, 0);
  auto& bottom = *Rows()[4];
  ASSERT_EQ(bottom.Position(), 52);
  // Raised by hand, without any travel, to test the change of rank alone: 52 - 5 = 47, the rank
  // just above the top row's 48.
  bottom.SentToTop().Raise(bottom);
  EXPECT_EQ(bottom.Position(), 47);
  EXPECT_EQ(bottom.ShownPosition(), "#47");
  EXPECT_NE(bottom.ShownName(), "YOU");
}

TEST_F(LeaderboardRowTest, RankChangesAtOnceExceptOnThePlayersRow) {
  BuildTable();
  auto rows = Rows();
  auto& other = *rows[0];
  auto& player = *rows[2];
  // Makes row 2 the player's, which is the row the reference above already points to.
  Frame().UpdateProgress(20, 0.5f, 1);
  other.UpdatePosition(99, 0.0f);
  EXPECT_EQ(other.ShownPosition(), "#99");
  player.UpdatePosition(7, 0.0f);
  EXPECT_EQ(player.Position(), 20);  // a tween: it lands on the next update
  runtime.Step(kFrame);
  EXPECT_EQ(player.Position(), 7);
  EXPECT_EQ(player.ShownPosition(), "#7");
}

TEST_F(LeaderboardRowTest, LeagueBadgeShowsTheImagesOfItsState) {
  BuildTable();
  auto* badge = tableObject->Find("Leagues/League_SILVER")->GetComponent<LeaderboardLeagueIndicatorElement>();
  ASSERT_NE(badge, nullptr);
  struct Case {
    LeagueIndicatorState state;
    std::vector<bool> visible;  // background, frame, dark cup, lit cup
  };
  // One of the two cups is lit in each state, and background and frame go on and off together.
  // Current comes a second time at the end to show that images hidden by Locked come back.
  const Case cases[] = {{LeagueIndicatorState::Current, {true, true, false, true}},
                        {LeagueIndicatorState::Passed, {false, false, false, true}},
                        {LeagueIndicatorState::Locked, {false, false, true, false}},
                        {LeagueIndicatorState::Current, {true, true, false, true}}};
  const char* parts[] = {"Background", "OuterFrame", "CupOff", "CupOn"};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    badge->SetState(c.state);
    for (std::size_t p = 0; p < 4; ++p)
      EXPECT_EQ(badge->GetGameObject().Find(parts[p])->ActiveSelf(), c.visible[p]) << parts[p];
  }
}

}  // namespace
