// The pile of bills and the floating texts: what the money events show, and how a text rises,
// fades and goes away.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SignalTestHook.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/room/FloatingTextElement.h"
#include "game/room/FloatingTextSpawnController.h"
#include "game/room/InventoryController.h"
#include "game/room/MoneyPlacer.h"
#include "game/room/SplinePositioned.h"
#include "game/room/StackMoneyController.h"
#include "tests/game/room/RoomFixture.h"

namespace {

using namespace Game::Scripts;
using room_testing::RoomFixture;

constexpr float Frame = 0.02f;
constexpr int Bills = 4;

// Builds a pile of four hidden bills, so that filling it and emptying it both take only a few
// events.
struct StackMoneyTest : RoomFixture {
  StackMoneyTest() {
    engine::RegisterRenderComponents();
    // The puff does not loop and has no steady emission, and the test on losing money expects it
    // to be gone after 2.1 seconds.
    Write("Fx/Puff",
          R"({"name": "Puff", "components": [{"type": "ParticleSystem", "looping": false, "rateOverTime": 0}]})");
    nlohmann::json pile = {{"name", "Pile"},
                           {"components", {{{"type", "StackMoneyController"}, {"particle", "Fx/Puff"}}}}};
    // Bill i stands at height 0.1 * i, so the top one, bill 3, is at 0.3. The position lets a test
    // tell which bill a puff belongs to.
    for (int i = 0; i < Bills; ++i)
      pile["children"].push_back({{"name", "Bill" + std::to_string(i)},
                                  {"active", false},
                                  {"position", {0, 0.1 * i, 0}},
                                  {"components", {{{"type", "MeshRenderer"}}}}});
    Write("Room/Pile", pile.dump());
    std::string error;
    root = engine::Assets::Instantiate("Room/Pile", nullptr, &error);
    EXPECT_NE(root, nullptr) << error;
    pile_ = root->GetComponent<StackMoneyController>();
  }
  bool Shown(int i) const { return root->Child(static_cast<std::size_t>(i)).ActiveSelf(); }
  int Puffs() const { return static_cast<int>(runtime.FindObjectsOfType<engine::ParticleSystem>().size()); }
  void Run(float seconds) { runtime.StepFrames(static_cast<int>(seconds / Frame + 0.5f), Frame); }

  // Hides the base fixture's folder of the same name. Write belongs to the base and still uses the
  // folder, so files can be written before or after this is set.
  engine::GameObject* root = nullptr;
  StackMoneyController* pile_ = nullptr;
};

TEST_F(StackMoneyTest, EarningShowsABillPerFullFiftyInHierarchyOrderUntilThePileIsFull) {
  struct Case {
    int earned;
    int shown;
  };
  // Whole fifties count and the rest is dropped: 49 gives 0, 50 gives 1 and 149 gives 2. 500 would
  // give 10 but stops at the four bills there are.
  for (const Case c : {Case{49, 0}, Case{50, 1}, Case{149, 2}, Case{500, Bills}}) {
    SCOPED_TRACE(c.earned);
    root->SetActive(false);
    root->SetActive(true);  // the pile starts empty each time it is enabled
    // Bills shown by the previous case are hidden by hand, so what is active afterwards comes from
    // this case's event alone.
    for (int i = 0; i < Bills; ++i) root->Child(static_cast<std::size_t>(i)).SetActive(false);
    engine::SignalTestHook::Raise(InventoryController::MoneyAdded(), c.earned);
    EXPECT_EQ(pile_->ShownCount(), c.shown);
    for (int i = 0; i < Bills; ++i) EXPECT_EQ(Shown(i), i < c.shown) << "bill " << i;
  }
}

TEST_F(StackMoneyTest, ANewBillGrowsFromNothingInHalfASecond) {
  engine::SignalTestHook::Raise(InventoryController::MoneyAdded(), 50);
  engine::Transform& bill = root->Child(0).GetTransform();
  // No frame has run since the event, so the bill must be set to zero scale in the handler itself;
  // otherwise it would appear at full size first.
  EXPECT_EQ(bill.LocalScale(), glm::vec3(0.0f));
  Run(0.25f);
  EXPECT_GT(bill.LocalScale().x, 0.3f);
  Run(0.3f);
  EXPECT_NEAR(bill.LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(StackMoneyTest, LosingMoneyHidesOneBillPerUnitWithAPuffWhereItWas) {
  engine::SignalTestHook::Raise(InventoryController::MoneyAdded(), 200);  // all four
  // The two events count differently: earning 200 shows 200 / 50 = 4 bills, while the number lost
  // is a count of bills, so 3 leaves one.
  engine::SignalTestHook::Raise(InventoryController::MoneyLost(), 3);
  EXPECT_EQ(pile_->ShownCount(), 1);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_FALSE(Shown(3));
  EXPECT_EQ(Puffs(), 3);
  const auto puffs = runtime.FindObjectsOfType<engine::ParticleSystem>();
  // The first puff found is expected to be the top bill's, which shows that hiding starts from the
  // top.
  EXPECT_NEAR(puffs[0]->GetTransform().Position().y, 0.3f, 1e-4f);  // where the top bill stood

  engine::SignalTestHook::Raise(InventoryController::MoneyLost(),
                                10);  // more than is shown: the rest is nothing to hide
  EXPECT_EQ(pile_->ShownCount(), 0);
  // One bill was left, so losing 10 adds one puff to the three. With nothing shown, a further loss
  // adds none.
  EXPECT_EQ(Puffs(), 4);
  engine::SignalTestHook::Raise(InventoryController::MoneyLost(), 1);
  EXPECT_EQ(Puffs(), 4);
  // The hidden bills come back first on top, in the order they went.
  engine::SignalTestHook::Raise(InventoryController::MoneyAdded(), 50);
  EXPECT_TRUE(Shown(0));
  Run(2.1f);
  EXPECT_EQ(Puffs(), 0);
}

// Sets up a camera, a canvas and the spawner, whose rectangle is anchored to all four edges of its
// parent. The camera carries the MainCamera tag because the test asks for the main camera to work
// out the expected place.
struct FloatingTextTest : RoomFixture {
  FloatingTextTest() {
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    // The label starts with zero alpha, so it has to be faded in. The durations here set the times
    // used in the test: 0.2 seconds in, then 1 second each for the rise of 100 and the fade out.
    Write("Ui/Text", R"({"name": "Floating", "components": [{"type": "RectTransform"},
        {"type": "FloatingTextElement", "text": "@label", "fadeInDuration": 0.2, "punchScalePower": [0.5, 0.5, 0],
         "punchScaleDuration": 0.4, "positionOffset": [0, 100, 0], "positionChangeDuration": 1, "fadeOutDuration": 1}],
        "children": [{"name": "Label", "id": "label", "components": [{"type": "RectTransform"}, {"type": "Text", "color": [1, 1, 1, 0]}]}]})");
    Write("Ui/Scene", R"({"name": "Scene", "children": [
        {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Texts", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                           {"type": "FloatingTextSpawnController", "floatingTextTemplate": "Ui/Text"}]}]}]})");
    std::string error;
    EXPECT_NE(engine::Assets::Instantiate("Ui/Scene", nullptr, &error), nullptr) << error;
  }
  void Run(float seconds) { runtime.StepFrames(static_cast<int>(seconds / Frame + 0.5f), Frame); }
  int Texts() const { return static_cast<int>(runtime.FindObjectsOfType<FloatingTextElement>().size()); }
};

TEST_F(FloatingTextTest, ATextBesideAWorldPointStartsAtTheOffsetRisesFadesAndGoesAway) {
  const glm::vec3 world{0.5f, 0.3f, 6.0f};
  // The expected place is worked out independently: the world point projected to the screen, plus
  // the offset of (75, 300) given in the call.
  const glm::vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
  FloatingTextElement* text = FloatingTextSpawnController::Instance()->SpawnFloatingText(
      "No place on the shelf", world, glm::vec2(75, 300), 75, glm::vec4(1, 0, 0, 1));
  ASSERT_NE(text, nullptr);
  engine::Text& label = *text->GetText();
  EXPECT_EQ(label.GetText(), "No place on the shelf");
  EXPECT_FLOAT_EQ(label.FontSize(), 75);
  const glm::vec3 start = text->GetTransform().Position();
  EXPECT_NEAR(start.x, screen.x + 75, 1e-3f);
  EXPECT_NEAR(start.y, screen.y + 300, 1e-3f);

  Run(0.22f);  // faded in
  EXPECT_NEAR(label.Color().a, 1.0f, 1e-3f);
  EXPECT_NEAR(label.Color().r, 1.0f, 1e-3f);
  // This is 1.22 seconds after the start. Fading in and then rising and fading out one after the
  // other would take 2.2, so the rise and the fade out must overlap.
  Run(1.0f);  // risen and faded out
  EXPECT_NEAR(text->GetTransform().Position().y, start.y + 100, 0.5f);
  EXPECT_NEAR(label.Color().a, 0.0f, 1e-3f);
  // The invisible text still exists at this point and is removed only within the next 1.05
  // seconds.
  EXPECT_EQ(Texts(), 1);
  Run(1.05f);
  EXPECT_EQ(Texts(), 0);
}

}  // namespace

namespace {

// A collectable that counts how often it was put on the path.
class CountingCollectable : public engine::Component, public Game::Scripts::SplinePositioned {
 public:
  // Only counts the call, so a test can tell a collectable that was placed once from one that was
  // skipped or placed twice.
  void SetSplinePosition() override { ++placed; }
  int placed = 0;
};

struct MoneyPlacerTest : room_testing::RoomFixture {};

TEST_F(MoneyPlacerTest, PutsEveryCollectableBelowItOnThePathInactiveOnesToo) {
  engine::GameObject& group = runtime.CreateObject("Moneys");
  auto& placer = group.AddComponent<Game::Scripts::MoneyPlacer>();
  auto& first = runtime.CreateObject("A", &group).AddComponent<CountingCollectable>();
  engine::GameObject& hidden = runtime.CreateObject("B", &group);
  auto& second = hidden.AddComponent<CountingCollectable>();
  // Switched off before the placing, so a search that skipped inactive objects would leave its
  // count at 0.
  hidden.SetActive(false);
  // Created without the group as parent, so it shows that the placer handles only what is below it
  // and not the whole scene.
  auto& outside = runtime.CreateObject("Elsewhere").AddComponent<CountingCollectable>();
  placer.PlaceMoneys();
  EXPECT_EQ(first.placed, 1);
  EXPECT_EQ(second.placed, 1);
  EXPECT_EQ(outside.placed, 0);
}

}  // namespace
