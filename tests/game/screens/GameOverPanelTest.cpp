/*
 * Drives a game-over panel through simulated time and checks what the player would see and be
 * paid: texts, scales, button states, the stored balance and the moment of completion. A test
 * builds the panel, opens it with a result and a coin count, steps the clock past a known point of
 * the entrance or payout, then asserts. Building comes first, because opening goes through the
 * panel pointer that building stores. Completions are recorded as clock readings, so their number
 * and their timing can both be checked. The tests on the authored template fill the same pointers
 * themselves and then share the helpers.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiDrawList.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/GameOverPanelParams.h"
#include "game/screens/ILeaderboardTableElement.h"
#include "navigation/PanelManager.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using Game::Scripts::GameOverPanel;
using Game::Scripts::GameOverPanelParams;
using screens_test::ScreensFixture;

// Both layouts, three multiplier fields (x2 at -200, x3 at 0, x5 at 200) under a needle that
// sweeps from -300 to 300, two coins flying to the currency icon.
const nlohmann::json kPanel = R"({
  "name": "GameOverPanel", "active": false,
  "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "GameOverPanel",
     "victoryEmoji": "Textures/EmojiHappy", "defeatEmoji": "Textures/EmojiSad",
     "multiplierFields": [
       {"field": "@f2", "fieldText": "@f2", "multiplierValue": 2},
       {"field": "@f3", "fieldText": "@f3", "multiplierValue": 3},
       {"field": "@f5", "fieldText": "@f5", "multiplierValue": 5}],
     "topArea": "@top", "currencyElement": "@currency", "emojiArea": "@emoji",
     "levelCompleteMessage": "@message", "emojiBackground": "@rays", "emojiImage": "@face",
     "movingCoin": "@coins", "rejectButton": "@reject", "multipliedAmountText": "@offer",
     "uiGroupWithAd": {"multiplierArea": "@multiplier", "earnedAmountArea": "@adEarned", "groupMainObject": "@ad",
       "earnedAmountText": "@adEarned", "claimButton": "@adClaim", "multiplierGauge": "@needle",
       "multiplierGaugeStartPos": "@gaugeStart", "multiplierGaugeEndPos": "@gaugeEnd", "initialCoinTransform": "@adEarned"},
     "uiGroupWithNoAd": {"earnedAmountArea": "@noAdEarned", "groupMainObject": "@noAd", "claimButton": "@noAdClaim",
       "earnedAmountText": "@noAdEarned", "initialCoinTransform": "@noAdEarned"},
     "leaderboardTableElement": "@table", "isLeaderboardActive": false, "adsAvailable": false}
  ],
  "children": [
    {"name": "Top", "id": "top", "components": [{"type": "RectTransform", "anchoredPosition": [0, 225]}], "children": [
      {"name": "Message", "id": "message", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Currency", "id": "currency", "components": [{"type": "RectTransform", "anchoredPosition": [0, 400]}],
       "children": [{"name": "Icon", "id": "icon", "components": [{"type": "RectTransform"}]}]}
    ]},
    {"name": "Emoji", "id": "emoji", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Rays", "id": "rays", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Face", "id": "face", "components": [{"type": "RectTransform"}, {"type": "Image"}]}
    ]},
    {"name": "Table", "id": "table", "active": false, "components": [{"type": "RectTransform"}]},
    {"name": "NoAd", "id": "noAd", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Earned", "id": "noAdEarned", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200]}, {"type": "Text"}]},
      {"name": "Claim", "id": "noAdClaim", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}
    ]},
    {"name": "Ad", "id": "ad", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Multiplier", "id": "multiplier", "components": [{"type": "RectTransform"}], "children": [
        {"name": "F2", "id": "f2", "components": [{"type": "RectTransform", "anchoredPosition": [-200, 0]}, {"type": "Text"}]},
        {"name": "F3", "id": "f3", "components": [{"type": "RectTransform", "anchoredPosition": [0, 0]}, {"type": "Text"}]},
        {"name": "F5", "id": "f5", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0]}, {"type": "Text"}]},
        {"name": "Needle", "id": "needle", "components": [{"type": "RectTransform"}]},
        {"name": "Start", "id": "gaugeStart", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 0]}]},
        {"name": "End", "id": "gaugeEnd", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0]}]}
      ]},
      {"name": "Earned", "id": "adEarned", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Offer", "id": "offer", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Claim", "id": "adClaim", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}
    ]},
    {"name": "Reject", "id": "reject", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Coins", "id": "coins",
     "components": [{"type": "RectTransform"}, {"type": "MovingCoinAnimator", "coins": ["@c0", "@c1"], "targetPosition": "@icon"}],
     "children": [
       {"name": "C0", "id": "c0", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
       {"name": "C1", "id": "c1", "components": [{"type": "RectTransform"}, {"type": "Image"}]}
     ]}
  ]
})"_json;

// Stands in for the leaderboard's table; records what the panel asks of it.
class FakeTable : public engine::Component, public Game::Scripts::ILeaderboardTableElement {
 public:
  void Initialize() override { calls.push_back("Initialize"); }
  void UpdateLeaderboard() override { calls.push_back("UpdateLeaderboard"); }
  // Keeps the callback instead of running it, so the test decides when the table's animation ends.
  // Until then the panel's entrance has to wait.
  void PlayUpdateAnimation(std::function<void()> onComplete) override {
    calls.push_back("PlayUpdateAnimation");
    finish = std::move(onComplete);
  }
  void ResetCompetitorsFrame() override { calls.push_back("ResetCompetitorsFrame"); }
  // Call names in order of arrival, so a test can compare the whole sequence or just the latest
  // call.
  std::vector<std::string> calls;
  // Empty until PlayUpdateAnimation has run. Calling an empty std::function throws, so a test
  // first asserts that the animation was requested.
  std::function<void()> finish;
};

struct GameOverPanelTest : ScreensFixture {
  // Works on a copy of the shared layout, so one test's switches don't leak into the next. Index 1
  // in the component list is the GameOverPanel entry, as index 0 is the RectTransform; reordering
  // that list would send the switches to the wrong component.
  GameOverPanel& Make(bool adsAvailable, bool leaderboard = false, bool withTable = true) {
    nlohmann::json layout = kPanel;
    layout["components"][1]["adsAvailable"] = adsAvailable;
    layout["components"][1]["isLeaderboardActive"] = leaderboard;
    if (withTable) {
      root = &Build(layout);
      // The fake is attached after the build but before any Open, so the panel has to find it on
      // the referenced object by the time it opens.
      root->Find("Table")->AddComponent<FakeTable>();
    } else {
      // Removes the reference itself, so the panel is built with no table at all rather than with
      // an object that lacks the table component.
      layout["components"][1].erase("leaderboardTableElement");
      root = &Build(layout);
    }
    panel = root->GetComponent<GameOverPanel>();
    return *panel;
  }
  // Opens with the given result and coins and records the completion.
  void Open(bool success, int coins) {
    // The completion lambda captures the fixture and appends the simulated time, not wall-clock
    // time. Subtracting a time noted at the click therefore gives the payout's length in game
    // seconds.
    panel->Open(TarvoNavigation::Models::PanelParamsPtr(
        std::make_shared<GameOverPanelParams>(success, coins, [this] { completions.push_back(Now()); })));
  }
  template <class T>
  T& Get(const std::string& path) {
    // Both the path, relative to the panel's root, and the component must exist, since the results
    // are dereferenced directly. Tests that can't be sure of an object call Find themselves and
    // assert first.
    return *root->Find(path)->GetComponent<T>();
  }
  std::string TextOf(const std::string& path) { return Get<engine::Text>(path).GetText(); }
  FakeTable& Table() { return Get<FakeTable>("Table"); }

  // Plain pointers into the scene, set by Make or directly by the template tests; nothing here
  // deletes them.
  engine::GameObject* root = nullptr;
  GameOverPanel* panel = nullptr;
  // One entry per completion callback, so a size of 1 also proves that the panel didn't complete
  // twice.
  std::vector<double> completions;
};

// Follows one claim along its timeline. After the click the waits add up to 1.05 s, 1.77 s, 2.77 s
// and 2.87 s, placed on either side of the first landing at 1.75 s and the completion at 1.8 + 1 =
// 2.8 s.
TEST_F(GameOverPanelTest, ClaimCountsDownFliesTheCoinsCreditsOnTheFirstAndCompletesASecondAfterTheLast) {
  Data().SetPlayerLevel(7);
  Data().SetCurrencyAmount(100);
  Make(false);
  Open(true, 15);
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_EQ(TextOf("Top/Message"), "LEVEL 7\nCOMPLETED!");
  EXPECT_EQ(TextOf("NoAd/Earned"), "+15");
  EXPECT_TRUE(root->Find("NoAd")->ActiveSelf());
  EXPECT_FALSE(root->Find("Reject")->ActiveSelf());
  auto& claim = Get<engine::Button>("NoAd/Claim");
  EXPECT_FALSE(claim.Interactable());  // while the top area drops

  // At 0.3 s the 0.35 s drop from y = 225 is still under way, so the area must be above its
  // resting height of 0.
  Seconds(0.3);
  EXPECT_GT(Get<engine::RectTransform>("Top").AnchoredPosition().y, 0.0f);
  EXPECT_FALSE(claim.Interactable());
  Seconds(0.35);  // landed (0.35 s), elements expanded (0.2 s)
  EXPECT_FLOAT_EQ(Get<engine::RectTransform>("Top").AnchoredPosition().y, 0.0f);
  EXPECT_EQ(root->Find("NoAd/Earned")->GetTransform().LocalScale(), glm::vec3(1.0f));
  ASSERT_TRUE(claim.Interactable());

  ASSERT_TRUE(claim.Click());
  const double clicked = Now();
  // The button hides itself within the click, before any frame runs, which is why the second click
  // below is turned down at once.
  EXPECT_FALSE(claim.GetGameObject().ActiveSelf());
  EXPECT_FALSE(claim.Click());  // gone: one claim only
  Seconds(1.05);
  EXPECT_EQ(TextOf("NoAd/Earned"), "0");
  EXPECT_EQ(Data().CurrencyAmount(), 100);  // no coin has landed yet
  Seconds(0.72);                            // first coin at 1.75 s
  // The whole reward is credited with the first coin: 100 + 15 = 115, while the second coin is
  // still in the air.
  EXPECT_EQ(Data().CurrencyAmount(), 115);
  Seconds(1.0);  // last coin at 1.8 s, completion 1 s later
  EXPECT_TRUE(completions.empty());
  Seconds(0.1);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_NEAR(completions[0] - clicked, 2.8, 0.035);
  // Unchanged after the second coin has landed as well; a credit per coin would have given 130.
  EXPECT_EQ(Data().CurrencyAmount(), 115);
  Seconds(2);
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(GameOverPanelTest, SuccessAndFailureShowTheirMessageEmojiAndRays) {
  Make(false);
  Open(false, 12);
  EXPECT_EQ(TextOf("Top/Message"), "TRY\nAGAIN");
  EXPECT_FALSE(root->Find("Emoji/Rays")->ActiveSelf());
  EXPECT_TRUE(root->Find("Emoji")->ActiveSelf());
  EXPECT_EQ(Get<engine::Image>("Emoji/Face").GetSprite().texture, engine::Texture::Load("Textures/EmojiSad"));
  // Closing and reopening the same panel checks that a defeat leaves nothing behind: the rays it
  // switched off must come back for the victory.
  panel->Close();

  Open(true, 12);
  EXPECT_TRUE(root->Find("Emoji/Rays")->ActiveSelf());
  EXPECT_EQ(Get<engine::Image>("Emoji/Face").GetSprite().texture, engine::Texture::Load("Textures/EmojiHappy"));
  Seconds(1.25);  // a quarter of the 5-second turn
  // A full turn in 5 s is 72 degrees per second, so 1.25 s gives 90. The 2 degree margin is worth
  // about 0.03 s of turning. A turn the other way would read 270 or -90 and fail.
  EXPECT_NEAR(std::abs(root->Find("Emoji/Rays")->GetTransform().LocalEulerAngles().z - 90.0f), 0.0f, 2.0f);
}

TEST_F(GameOverPanelTest, RandomRewardIsTenOrTwenty) {
  Make(false);
  std::set<std::string> shown;
  // No time passes between opening and closing, so the amount must be on screen as soon as Open
  // returns. Comparing the complete set catches a value outside the pair as well as one that is
  // never drawn. With even odds, 40 draws would miss one of the two about twice in 2^40 runs.
  for (int i = 0; i < 40; ++i) {
    Open(true, GameOverPanelParams::RandomEarnedCoin);
    shown.insert(TextOf("NoAd/Earned"));
    panel->Close();
  }
  EXPECT_EQ(shown, (std::set<std::string>{"+10", "+20"}));
}

TEST_F(GameOverPanelTest, ReopeningReplaysTheEntranceWithoutBuildingTwice) {
  Data().SetCurrencyAmount(0);
  Make(false);
  Open(true, 11);
  // Long enough for the drop and the expansion, 0.35 + 0.2 = 0.55 s, so Close has fully grown
  // elements to put back.
  Seconds(0.7);
  panel->Close();
  EXPECT_FALSE(root->ActiveSelf());
  // Close restores the starting pose, raised and shrunk to nothing. Without it the next Open would
  // have no entrance left to play.
  EXPECT_EQ(Get<engine::RectTransform>("Top").AnchoredPosition(), glm::vec2(0, 225));
  for (const char* shrunk : {"NoAd/Claim", "NoAd/Earned", "Top/Currency", "Top/Message", "Emoji"})
    EXPECT_EQ(root->Find(shrunk)->GetTransform().LocalScale(), glm::vec3(0.0f)) << shrunk;

  Open(true, 11);
  Seconds(0.7);
  // The balance started at 0, so the total after this click shows directly how many times 11 was
  // paid across two openings.
  ASSERT_TRUE(Get<engine::Button>("NoAd/Claim").Click());
  Seconds(3);
  EXPECT_EQ(Data().CurrencyAmount(), 11);  // one click handler, one payment
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(GameOverPanelTest, OpeningWithOtherParametersIsRefused) {
  Make(false);
  // These parameters carry the panel's own name but are of the plain base type. The name alone
  // must not be enough: the panel stays inactive and logs the reason.
  panel->Open(std::make_shared<TarvoNavigation::Models::PanelParams>("GameOverPanel"));
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_TRUE(logs.Contains("[DEBUG] [GameOverPanel] : Panel params required for opening the GameOverPanel."));
}

// Compares the offer with the needle's place on each of 150 frames, then turns the offer down.
// With the fields at -200, 0 and 200 in layout units and 10 coins earned, a needle at -250 offers
// 20, at -100 offers 30, and at 100 or 250 offers 50.
TEST_F(GameOverPanelTest, TheGaugeOffersTheFieldRightOfTheNeedleAndRejectPaysThePlainAmount) {
  Data().SetCurrencyAmount(0);
  Make(true);
  Open(true, 10);
  EXPECT_TRUE(root->Find("Ad")->ActiveSelf());
  EXPECT_EQ(TextOf("Ad/Multiplier/F2"), "x2");
  EXPECT_EQ(TextOf("Ad/Multiplier/F5"), "x5");
  Seconds(0.6);  // the area has popped in: the fields stand apart
  auto& needle = root->Find("Ad/Multiplier/Needle")->GetTransform();
  // World positions, like the needle's below, so the comparison doesn't depend on the area's own
  // scale or place. They are read once, after the pop-in, while the needle is read again on each
  // frame.
  const float f2 = root->Find("Ad/Multiplier/F2")->GetTransform().Position().x;
  const float f3 = root->Find("Ad/Multiplier/F3")->GetTransform().Position().x;
  const float f5 = root->Find("Ad/Multiplier/F5")->GetTransform().Position().x;
  std::set<int> offered;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    const float x = needle.Position().x;
    const int expected = x < f2 ? 2 : x < f3 ? 3 : x < f5 ? 5 : 5;  // right of every field: the last
    EXPECT_EQ(panel->ResultEarnedAmount(), expected * 10) << "needle at " << x;
    EXPECT_EQ(TextOf("Ad/Offer"), std::to_string(panel->ResultEarnedAmount()));
    offered.insert(panel->ResultEarnedAmount());
  }
  // Guards the loop above: a needle that stood still could satisfy each comparison, but it would
  // never produce all three offers.
  EXPECT_EQ(offered, (std::set<int>{20, 30, 50}));

  // The reject button appears 2 s after the build; the ad claim leads nowhere without an ad service.
  Seconds(0.2);
  auto& reject = Get<engine::Button>("Reject");
  EXPECT_EQ(reject.GetTransform().LocalScale(), glm::vec3(1.0f));
  // The click itself is accepted, yet three seconds later there is neither a payment nor a
  // completion, so the panel is still there for the reject button.
  EXPECT_TRUE(Get<engine::Button>("Ad/Claim").Click());
  Seconds(3);
  EXPECT_EQ(Data().CurrencyAmount(), 0);
  EXPECT_TRUE(completions.empty());

  ASSERT_TRUE(reject.Click());
  // Rejecting drops the multiplier at once: the result returns to the plain 10, whatever field the
  // needle had reached.
  EXPECT_EQ(panel->ResultEarnedAmount(), 10);
  EXPECT_FALSE(root->Find("Ad/Multiplier")->ActiveSelf());
  Seconds(3);
  EXPECT_EQ(Data().CurrencyAmount(), 10);
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(GameOverPanelTest, TheLeaderboardReplacesTheEmojiAndLeadsTheEntrance) {
  Make(false, true);
  Open(true, 10);
  // Both calls happen inside Open, before any frame. The exact comparison also shows that the
  // animation hasn't been requested yet.
  EXPECT_EQ(Table().calls, (std::vector<std::string>{"Initialize", "UpdateLeaderboard"}));
  EXPECT_TRUE(root->Find("Table")->ActiveSelf());
  EXPECT_FALSE(root->Find("Emoji")->ActiveSelf());
  Seconds(0.5);
  ASSERT_EQ(Table().calls.back(), "PlayUpdateAnimation");
  EXPECT_FALSE(Get<engine::Button>("NoAd/Claim").Interactable());  // waits for the table
  // Plays the part of the table reporting that its animation is over. The elements then need 0.2 s
  // to expand, so 0.25 s later the button must be usable.
  Table().finish();
  Seconds(0.25);
  EXPECT_TRUE(Get<engine::Button>("NoAd/Claim").Interactable());
  panel->Close();
  EXPECT_EQ(Table().calls.back(), "ResetCompetitorsFrame");
}

TEST_F(GameOverPanelTest, ALeaderboardSwitchWithoutATableFallsBackToTheEmoji) {
  // The leaderboard switch is on but the table reference is gone. The entrance must then keep its
  // usual timing, because no table will ever call back to release it.
  Make(false, true, false);
  Open(true, 10);
  EXPECT_TRUE(root->Find("Emoji")->ActiveSelf());
  EXPECT_TRUE(logs.Contains("no leaderboard table"));
  Seconds(0.7);
  EXPECT_TRUE(Get<engine::Button>("NoAd/Claim").Interactable());
}

TEST_F(GameOverPanelTest, CreditingHoldsTheBalanceAtItsLargestValue) {
  // Five below the limit, so adding 15 would run 10 past it. The sum has to be held at 2147483647
  // instead of wrapping to a negative balance.
  Data().SetCurrencyAmount(std::numeric_limits<std::int32_t>::max() - 5);
  Make(false);
  Open(true, 15);
  Seconds(0.7);
  ASSERT_TRUE(Get<engine::Button>("NoAd/Claim").Click());
  Seconds(3);
  EXPECT_EQ(Data().CurrencyAmount(), std::numeric_limits<std::int32_t>::max());
}

}  // namespace

namespace {

using GameOverPanelTemplateTest = GameOverPanelTest;

// Runs the payout on the shipped layout instead of the small one above, with the real currency bar
// and leaderboard in place. Make isn't used, so root and panel are set here for the helpers to
// work.
TEST_F(GameOverPanelTemplateTest, TheAuthoredPanelPaysThroughItsCurrencyBar) {
  Data().SetCurrencyAmount(40);
  std::string error;
  root = engine::Assets::Instantiate("Templates/Screens/GameOverPanel", canvas, &error);
  ASSERT_NE(root, nullptr) << error;
  panel = root->GetComponent<GameOverPanel>();
  ASSERT_NE(panel, nullptr);
  Open(true, 15);
  Seconds(0.7);
  EXPECT_EQ(TextOf("TopArea/CurrencyBar/Box/Amount"), "40");
  auto& claim = Get<engine::Button>("NoAdGroup/ClaimButton");
  // The authored layout shows the leaderboard: the button waits for the player's climb.
  for (int i = 0; i < 100 && !claim.Interactable(); ++i) Seconds(0.1);
  // The wait gives up after 100 steps of 0.1 s, so this assertion turns an entrance that never
  // finishes into a failure instead of an endless loop.
  ASSERT_TRUE(claim.Interactable());
  ASSERT_NE(root->Find("Leaderboard"), nullptr);
  EXPECT_TRUE(root->Find("Leaderboard")->ActiveSelf());
  ASSERT_TRUE(claim.Click());
  // Just past the first landing at 1.75 s: the stored balance is already 40 + 15 = 55. The bar's
  // text is checked later, since it counts up to a new amount over time.
  Seconds(1.8);
  EXPECT_EQ(Data().CurrencyAmount(), 55);
  Seconds(2.2);
  EXPECT_EQ(TextOf("TopArea/CurrencyBar/Box/Amount"), "55");
  EXPECT_EQ(completions.size(), 1u);
  // Coins must be hidden again once they have landed, or they would stay on top of the currency
  // icon.
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(root->Find("MovingCoins/Coin" + std::to_string(i))->ActiveSelf());
}

// The coins fly from the reward across the leaderboard to the currency bar: over it, not under.
TEST_F(GameOverPanelTemplateTest, FlyingCoinsAreDrawnOverTheLeaderboard) {
  std::string error;
  root = engine::Assets::Instantiate("Templates/Screens/GameOverPanel", canvas, &error);
  ASSERT_NE(root, nullptr) << error;
  panel = root->GetComponent<GameOverPanel>();
  Open(true, 15);
  auto& claim = Get<engine::Button>("NoAdGroup/ClaimButton");
  for (int i = 0; i < 100 && !claim.Interactable(); ++i) Seconds(0.1);
  ASSERT_TRUE(claim.Click());
  // Half a second after the click the coins are still in flight, well before the first landing, so
  // they have something to draw.
  Seconds(0.5);
  std::vector<engine::UiElement> drawn;
  // The list is in drawing order, so an element with a higher index covers those before it.
  engine::UiDrawList::Build(drawn);
  const engine::GameObject* leaderboard = root->Find("Leaderboard");
  const engine::GameObject* coins = root->Find("MovingCoins");
  // Walks up the parents, starting with the object itself, so an element counts whether it sits on
  // the ancestor or deep below it. A null ancestor matches nothing, which leaves the index at -1
  // for the assertions to catch.
  auto under = [](const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (; object != nullptr; object = object->Parent())
      if (object == ancestor) return true;
    return false;
  };
  // Signed, so that -1 can mean "not found". Taking the leaderboard's last element and the first
  // coin element is the strictest pairing: if these two are in order, the rest are too.
  std::ptrdiff_t lastLeaderboard = -1, firstCoin = -1;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    if (under(drawn[i].object, leaderboard)) lastLeaderboard = at;
    if (firstCoin < 0 && under(drawn[i].object, coins)) firstCoin = at;
  }
  // Without this check a leaderboard that drew nothing would leave -1 here, and the final
  // comparison would pass without proving anything.
  ASSERT_GE(lastLeaderboard, 0);
  ASSERT_GE(firstCoin, 0) << "no coin in flight";
  EXPECT_GT(firstCoin, lastLeaderboard);
}

}  // namespace
