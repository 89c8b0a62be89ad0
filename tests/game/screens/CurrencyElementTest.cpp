#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Signal.h"
#include "engine/ui/Text.h"
#include "game/screens/CurrencyElement.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using Game::Scripts::CoinBarPos;
using Game::Scripts::CurrencyElement;
using screens_test::ScreensFixture;

const nlohmann::json kBar = R"({
  "name": "CurrencyBar",
  "components": [
    {"type": "RectTransform"},
    {"type": "CurrencyElement", "currencyText": "@amount", "coinContainer": "@box",
     "tweenLeftParent": "@left", "tweenRightParent": "@right"}
  ],
  "children": [
    {"name": "Box", "id": "box", "components": [{"type": "RectTransform"}], "children": [
      {"name": "Amount", "id": "amount", "components": [{"type": "RectTransform"}, {"type": "Text"}]}
    ]},
    {"name": "Left", "id": "left", "components": [{"type": "RectTransform", "anchoredPosition": [-420, 0]}]},
    {"name": "Right", "id": "right", "components": [{"type": "RectTransform", "anchoredPosition": [420, 0]}]}
  ]
})"_json;

struct CurrencyElementTest : ScreensFixture {
  CurrencyElementTest() { CurrencyElement::SetInsufficientFundSource(insufficientFunds.Sink()); }

  CurrencyElement& Make() {
    bar = &Build(kBar);
    Frames(1);  // Start
    return *bar->GetComponent<CurrencyElement>();
  }
  std::string Shown() const { return bar->Find("Box/Amount")->GetComponent<engine::Text>()->GetText(); }
  engine::Transform& Box() const { return bar->Find("Box")->GetTransform(); }
  float BoxAngle() const {
    float z = Box().LocalEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
  }

  // Stands in for the flow's event; the bars still in the scene at the end disconnect from it safely.
  engine::Signal<> insufficientFunds;
  engine::GameObject* bar = nullptr;
};

TEST_F(CurrencyElementTest, ShowsTheStoredAmountAndCountsToEachNewOne) {
  Data().SetCurrencyAmount(12345);
  CurrencyElement& element = Make();
  EXPECT_EQ(Shown(), "12.3K");
  EXPECT_EQ(element.CurrentCoin(), 12345);

  Data().SetCurrencyAmount(8000);
  std::vector<int> seen;
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    seen.push_back(element.CurrentCoin());
  }
  // Every step on the way is between the two amounts and moves one way only.
  for (std::size_t i = 1; i < seen.size(); ++i) {
    EXPECT_LE(seen[i], seen[i - 1]);
    EXPECT_GE(seen[i], 8000);
  }
  EXPECT_GT(seen[40], 8000);  // still counting part-way through the second
  Frames(5);
  EXPECT_EQ(Shown(), "8.000");
  EXPECT_EQ(element.CurrentCoin(), 8000);
}

TEST_F(CurrencyElementTest, AChangeDuringACountContinuesFromTheShownAmount) {
  Data().SetCurrencyAmount(0);
  CurrencyElement& element = Make();
  Data().SetCurrencyAmount(1000);
  Seconds(0.5);
  const int shown = element.CurrentCoin();
  ASSERT_GT(shown, 0);
  Data().SetCurrencyAmount(2000);
  int lowest = shown;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    lowest = std::min(lowest, element.CurrentCoin());
  }
  EXPECT_EQ(lowest, shown);  // never jumps back below what was already on screen
  EXPECT_EQ(Shown(), "2.000");
}

TEST_F(CurrencyElementTest, ShakesOnInsufficientFundsAndARepeatRestartsTheShake) {
  Make();
  insufficientFunds.Raise();
  EXPECT_NEAR(BoxAngle(), 5.0f, 1e-3f);
  Seconds(0.15);
  EXPECT_LT(std::abs(BoxAngle()), 5.0f);  // swinging
  insufficientFunds.Raise();              // the first shake is completed, the second starts over
  EXPECT_NEAR(BoxAngle(), 5.0f, 1e-3f);
  Seconds(0.35);
  EXPECT_NEAR(BoxAngle(), 0.0f, 1e-3f);  // three loops of 0.1 s, then back at rest
}

TEST_F(CurrencyElementTest, SlidesToEachSideOnceAndSettlesOnItsRestingPoint) {
  CurrencyElement& element = Make();
  const float start = Box().LocalPosition().x;
  element.TweenLeftCoinView();
  element.TweenLeftCoinView();  // already on its way left: ignored
  EXPECT_EQ(element.GetCoinBarPos(), CoinBarPos::CoinBarLeft);
  Seconds(0.76);
  EXPECT_FLOAT_EQ(Box().LocalPosition().x, start - 300.0f);
  Seconds(0.15);
  EXPECT_NEAR(Box().Position().x, bar->Find("Left")->GetTransform().Position().x, 0.5f);

  element.TweenRightCoinView();
  EXPECT_EQ(element.GetCoinBarPos(), CoinBarPos::CoinBarRight);
  Seconds(0.95);
  EXPECT_NEAR(Box().Position().x, bar->Find("Right")->GetTransform().Position().x, 0.5f);
}

TEST_F(CurrencyElementTest, StopsListeningWhenDestroyedEvenAfterTheStatsWereReplaced) {
  Make();
  runtime.Destroy(*bar);
  Frames(1);
  EXPECT_FALSE(insufficientFunds.HasHandlers());
  Data().SetCurrencyAmount(50);  // nobody left to count
  Frames(2);

  Make();
  Game::Scripts::PlayerData::Stats() = Game::Scripts::PlayerData::DefaultStats();  // the old stat is gone
  runtime.Destroy(*bar);
  Frames(1);
  EXPECT_FALSE(insufficientFunds.HasHandlers());
}

}  // namespace
