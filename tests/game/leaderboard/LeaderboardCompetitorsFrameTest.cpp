/*
 * Follows the five rows through a climb: the ranks and names they start with, the distance they
 * travel, and where they end. UpdateProgress sets up the rows around the player,
 * ReorderCompetitors plays the climb, and Reset returns the rows to their authored places. Some
 * tests go through the table instead, which takes the start from the saved position. Because rows
 * wrap during a climb, their array order stops matching the screen, and final ranks are read
 * through RowsByHeight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/leaderboard/LeaderboardDatabase.h"
#include "tests/game/leaderboard/LeaderboardFixture.h"

namespace {

using namespace leaderboard_testing;
using Protokit::TarvoFakeLeaderboard::Scripts::LeaderboardDatabase;

using LeaderboardFrameTest = LeaderboardFixture;

// The names are C strings, so the comparison goes through std::string to compare text and not
// pointers.
bool IsCompetitorName(const std::string& name) {
  return std::any_of(LeaderboardDatabase::names.begin(), LeaderboardDatabase::names.end(),
                     [&](const char* n) { return name == n; });
}

TEST_F(LeaderboardFrameTest, RowsShowConsecutiveRanksAroundThePlayer) {
  struct Case {
    int position, progress, playerRow, topRank;
  };
  // The top rank is the position less the player's row, as in 50 - 2 = 48. In these cases the
  // player stands in row 1 when the climb ends in first place and in row 2 otherwise. From
  // position 1 the top row therefore shows 0.
  const Case cases[] = {{50, 3, 2, 48}, {4, 1, 2, 2}, {3, 2, 1, 2}, {2, 1, 1, 1}, {1, 0, 1, 0}, {200, 20, 2, 198}};
  BuildTable();
  auto& frame = Frame();
  // One table serves all cases, so a row that was the player's in the case before must lose its
  // name, frame and mask setting again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position * 100 + c.progress);
    frame.UpdateProgress(c.position, 0.5f, c.progress);
    EXPECT_EQ(frame.PlayerArrayPosition(), c.playerRow);
    EXPECT_EQ(frame.PlayerNewPosition(), c.position - c.progress);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(frame.PlayerElement(), rows[static_cast<std::size_t>(c.playerRow)]);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const bool isPlayer = static_cast<int>(i) == c.playerRow;
      EXPECT_EQ(rows[i]->IsPlayer(), isPlayer);
      EXPECT_EQ(rows[i]->Position(), c.topRank + static_cast<int>(i));
      EXPECT_EQ(rows[i]->ShownPosition(), "#" + std::to_string(c.topRank + static_cast<int>(i)));
      if (isPlayer) {
        EXPECT_EQ(rows[i]->ShownName(), "YOU");
      } else {
        EXPECT_TRUE(IsCompetitorName(rows[i]->ShownName())) << rows[i]->ShownName();
      }
      EXPECT_EQ(rows[i]->GetGameObject().Find("OuterFrame")->ActiveSelf(), isPlayer);
      EXPECT_EQ(rows[i]->GetGameObject().Find("Background")->GetComponent<engine::Image>()->Maskable(), !isPlayer);
    }
    // Drawn over the rows that travel past it.
    auto& player = *frame.PlayerElement();
    // Being the last sibling does not alter the array: the same element was found above at the
    // player's row index.
    EXPECT_EQ(player.GetGameObject().SiblingIndex(),
              static_cast<int>(player.GetGameObject().Parent()->ChildCount()) - 1);
  }
}

TEST_F(LeaderboardFrameTest, PlayerFrameMarksFirstPlace) {
  BuildTable();
  auto& frame = Frame();
  // This climb ends in place 3 - 2 = 1, the second one in place 30 - 2 = 28.
  frame.UpdateProgress(3, 0.5f, 2);
  // Held by value, so the next UpdateProgress cannot change the colour it is compared with.
  const glm::vec4 gold =
      frame.PlayerElement()->GetGameObject().Find("OuterFrame")->GetComponent<engine::Image>()->Color();
  frame.UpdateProgress(30, 0.5f, 2);
  const glm::vec4 other =
      frame.PlayerElement()->GetGameObject().Find("OuterFrame")->GetComponent<engine::Image>()->Color();
  EXPECT_NE(gold, other);
}

TEST_F(LeaderboardFrameTest, MarginSendsRowsBehindThePlayerOneExtraPitch) {
  BuildTable();
  auto& frame = Frame();
  frame.UpdateProgress(50, 0.5f, 3);  // player in row 2
  // The entries for the other rows match how often a row passes the player's slot on its way down.
  // Row 0 goes 3 + 1 = 4 pitches from slot 0 to slot 4 and passes the player once. Row 3 goes 3
  // pitches, wraps from slot 3 to slot 1 and stops above the player, so it needs no extra pitch.
  const int expected[] = {1, 1, 1, 0, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(frame.GetCompetitorCycleMarginToPlayer(i), expected[i]) << i;
  EXPECT_FLOAT_EQ(frame.MovementAmount(), 3 * 55.5f);
}

TEST_F(LeaderboardFrameTest, WorkedClimbsEndInOrderOnTheRowSlots) {
  struct Case {
    int position, progress;
    std::vector<int> ranks;  // top to bottom after the climb
  };
  // The player ends at position less progress in the row where it began, and the others are
  // numbered from there: 50 - 3 = 47 in row 2 gives 45 to 49, and 3 - 2 = 1 in row 1 gives 0 to 4.
  const Case cases[] = {
      {50, 3, {45, 46, 47, 48, 49}},
      {100, 7, {91, 92, 93, 94, 95}},
      {3, 2, {0, 1, 2, 3, 4}},
      {60, 20, {38, 39, 40, 41, 42}},
  };
  const float slots[] = {111.0f, 55.5f, 0.0f, -55.5f, -111.0f};
  auto& table = BuildTable();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    // Equal minimum and maximum fix the climb. The second league keeps the first from being the
    // last one, where first place would complete the board.
    table.SetLeagueData({{"ONLY", 1000, c.progress, c.progress}, {"NEXT", 10, 1, 1}});
    Store(0, c.position);
    table.UpdateLeaderboard();
    // Read before the climb, to check afterwards that the player is still in this slot on the
    // screen.
    const int playerRow = Frame().PlayerArrayPosition();
    table.PlayUpdateAnimation(nullptr);
    // The longest climb here takes 0.5 + 2.0 + 0.5 = 3 s, so 3.5 s finishes each case.
    Run(3.5, 1.0 / 37.0);  // frame times that do not divide the travel time
    const auto rows = RowsByHeight();
    std::vector<int> ranks;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ranks.push_back(rows[i]->Position());
      EXPECT_NEAR(rows[i]->SelfRectTransform()->AnchoredPosition().y, slots[i], 1e-3) << i;
      EXPECT_EQ(rows[i]->ShownPosition(), "#" + std::to_string(rows[i]->Position()));
      EXPECT_FALSE(rows[i]->IsMoving());
      EXPECT_TRUE(rows[i]->GetGameObject().Find("Background")->GetComponent<engine::Image>()->Maskable());
    }
    EXPECT_EQ(ranks, c.ranks);
    EXPECT_EQ(rows[static_cast<std::size_t>(playerRow)]->ShownName(), "YOU");
    EXPECT_FLOAT_EQ(Frame().PlayerElement()->GetTransform().LocalScale().x, 1.0f);
    table.Reset();
  }
}

TEST_F(LeaderboardFrameTest, PlayerRowGrowsCountsAndShrinksOnTime) {
  BuildTable();
  auto& frame = Frame();
  // Half a second of growing, one second of counting from 40 to 30 and half a second of shrinking
  // make 2 s in total.
  frame.UpdateProgress(40, 1.0f, 10);
  int ordered = 0;
  auto connection = engine::Connect(frame.OrderingCompleted(), [&] { ++ordered; });
  bool done = false;
  frame.ReorderCompetitors([&] { done = true; });
  auto& player = *frame.PlayerElement();
  Run(0.5);
  EXPECT_NEAR(player.GetTransform().LocalScale().x, 1.1f, 1e-4);
  EXPECT_EQ(player.Position(), 40);
  Run(0.5);  // halfway through the count
  EXPECT_NEAR(player.Position(), 35, 1);
  Run(0.5);
  EXPECT_EQ(player.Position(), 30);
  EXPECT_EQ(player.ShownPosition(), "#30");
  EXPECT_EQ(ordered, 0);
  // Run rounds 28.5 frames up to 29, so 119 of the 120 frames have passed and nothing may be
  // reported yet. The three frames that follow step over the end.
  Run(0.5 - 1.5 * kFrame);
  EXPECT_EQ(ordered, 0);
  EXPECT_FALSE(done);
  Run(3 * kFrame);
  EXPECT_EQ(ordered, 1);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(player.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(LeaderboardFrameTest, ResetPutsEveryRowBackOnItsAuthoredPlace) {
  BuildTable();
  auto& frame = Frame();
  std::vector<glm::vec2> authored;
  for (auto* row : Rows()) authored.push_back(row->SelfRectTransform()->AnchoredPosition());
  frame.UpdateProgress(40, 1.0f, 3);
  frame.ReorderCompetitors(nullptr);
  Run(1.0);  // rows mid-travel
  frame.Reset();
  // Time goes on after the reset, so a travel that was still running would show up as a moved row.
  Run(0.5);
  const auto rows = Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->SelfRectTransform()->AnchoredPosition(), authored[i]) << i;
    EXPECT_FALSE(rows[i]->IsMoving());
  }
}

}  // namespace
