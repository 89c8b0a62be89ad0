/*
 * Flies a group of coin images from a start point to a target and checks when they land, where
 * they end up and which callbacks run. The layout is generated for a chosen number of coins, down
 * to none, so the same helper covers the ordinary flight and its edge cases. A test builds the
 * animator, calls Move, steps simulated time and compares the recorded callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/screens/MovingCoinAnimator.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using Game::Scripts::MovingCoinAnimator;
using screens_test::ScreensFixture;

// An animator with `coins` coin images, a start point and a target marker far from it.
nlohmann::json CoinLayout(int coins) {
  // Created as arrays explicitly: with zero coins the loop adds nothing, and a default json value
  // would be written as null instead of an empty list.
  nlohmann::json coinNodes = nlohmann::json::array();
  nlohmann::json coinRefs = nlohmann::json::array();
  for (int i = 0; i < coins; ++i) {
    // The same string serves as name, for lookups by path, and as id, for the "@" references in
    // the animator's coin list.
    const std::string id = "coin" + std::to_string(i);
    coinNodes.push_back({{"name", id}, {"id", id}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}});
    coinRefs.push_back("@" + id);
  }
  return {
      {"name", "Layout"},
      {"components", {{{"type", "RectTransform"}}}},
      {"children",
       {{{"name", "Start"},
         {"id", "start"},
         {"components", {{{"type", "RectTransform"}, {"anchoredPosition", {-200, -300}}}}}},
        {{"name", "Target"},
         {"id", "target"},
         {"components", {{{"type", "RectTransform"}, {"anchoredPosition", {300, 700}}}}}},
        {{"name", "Coins"},
         {"id", "coins"},
         {"components",
          {{{"type", "RectTransform"}},
           {{"type", "MovingCoinAnimator"}, {"coins", coinRefs}, {"targetPosition", "@target"}}}},
         {"children", coinNodes}}}},
  };
}

struct MovingCoinAnimatorTest : ScreensFixture {
  MovingCoinAnimator& Make(int coins) {
    layout = &Build(CoinLayout(coins));
    auto* animator = layout->Find("Coins")->GetComponent<MovingCoinAnimator>();
    // The start point is handed over before the first frame, so it is already known when the
    // animator's Start runs.
    animator->SetInitialTransform(layout->Find("Start")->GetComponent<engine::RectTransform>());
    Frames(1);  // Start
    return *animator;
  }
  engine::GameObject& Coin(int i) { return *layout->Find("Coins/coin" + std::to_string(i)); }

  engine::GameObject* layout = nullptr;
  std::vector<std::string> calls;
};

TEST_F(MovingCoinAnimatorTest, CoinsStartHiddenAndEachArrivesAtTheTargetOnSchedule) {
  MovingCoinAnimator& animator = Make(3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Coin(i).ActiveSelf());

  const double start = Now();
  double firstAt = -1, lastAt = -1;
  animator.Move([&] { firstAt = Now() - start; }, [&] { lastAt = Now() - start; });
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Coin(i).ActiveSelf());
  EXPECT_EQ(animator.GetTransform().Position(), layout->Find("Start")->GetTransform().Position());

  Seconds(0.6);
  // Mid-burst: every coin has left the start point, none further than the spread.
  for (int i = 0; i < 3; ++i) {
    // Offsets are local to the animator, which has moved to the start point, so they measure how
    // far a coin has spread from there.
    const glm::vec3 offset = Coin(i).GetTransform().LocalPosition();
    EXPECT_LE(std::abs(offset.x), 150.0f);
    EXPECT_LE(std::abs(offset.y), 150.0f);
  }
  Seconds(1.5);
  // Coin i lands 1.7 + 0.05 * (i + 1) s after the call; a frame of slack per chained tween.
  EXPECT_NEAR(firstAt, 1.75, 0.025);
  EXPECT_NEAR(lastAt, 1.85, 0.025);
  EXPECT_FLOAT_EQ(animator.GetDuration(), 1.0f);
  const glm::vec3 target = layout->Find("Target")->GetTransform().Position();
  for (int i = 0; i < 3; ++i) {
    // A landed coin is hidden but not sent back, so its final position can still be compared with
    // the target.
    EXPECT_FALSE(Coin(i).ActiveSelf());
    EXPECT_NEAR(glm::distance(Coin(i).GetTransform().Position(), target), 0.0f, 0.5f);
  }
}

TEST_F(MovingCoinAnimatorTest, OneCoinRaisesFirstThenLastOnItsArrival) {
  MovingCoinAnimator& animator = Make(1);
  animator.Move([&] { calls.push_back("first"); }, [&] { calls.push_back("last"); });
  Seconds(1.7);
  EXPECT_TRUE(calls.empty());
  Seconds(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
}

TEST_F(MovingCoinAnimatorTest, ANewFlightReplacesTheCallbacksOfTheRunningOne) {
  MovingCoinAnimator& animator = Make(2);
  animator.Move([&] { calls.push_back("old first"); }, [&] { calls.push_back("old last"); });
  Seconds(0.5);
  animator.Move([&] { calls.push_back("new first"); }, [&] { calls.push_back("new last"); });
  // The first flight would have landed 1.25 s and 1.3 s after the second call. Waiting 2.5 s
  // covers both schedules, so an old callback that survived would show up in the list.
  Seconds(2.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"new first", "new last"}));
}

TEST_F(MovingCoinAnimatorTest, WithoutCoinsBothCallbacksRunAtOnceSoNobodyWaitsForEver) {
  MovingCoinAnimator& animator = Make(0);
  animator.Move([&] { calls.push_back("first"); }, [&] { calls.push_back("last"); });
  // No frame has run since Move, so both callbacks were made inside the call itself. Code that
  // waits for the last coin, such as a payout, can then go on even with an empty coin list.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
  animator.Move();  // absent callbacks are fine
}

}  // namespace
