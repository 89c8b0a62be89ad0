// The sell-or-keep menu: the item's lines, opening and closing, one decision per selection, and
// the level-end button's check after a box was dealt with.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SignalTestHook.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/room/InventoryController.h"
#include "game/room/ItemBehaviour.h"
#include "game/room/LevelEndButton.h"
#include "game/room/LevelEvents.h"
#include "game/room/SellOrKeepMenuBehaviour.h"
#include "tests/game/room/RoomFixture.h"

namespace {

using namespace Game::Scripts;
using room_testing::RoomFixture;

constexpr float Frame = 0.02f;

// The id is what the menu's fields refer to: a node with id "sell" is the target of "@sell" in the
// scene below.
nlohmann::json ButtonNode(const char* name, const char* id) {
  return {{"name", name},
          {"id", id},
          {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}}}};
}

nlohmann::json TextNode(const char* name, const char* id) {
  return {{"name", name}, {"id", id}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}};
}

// Builds a canvas with the menu and the level-end button side by side, and records each decision
// the menu sends. The menu component sits on the parent of the panel, so it can be active while
// the panel is not.
struct SellOrKeepMenuTest : RoomFixture {
  SellOrKeepMenuTest() {
    engine::RegisterUiComponents();
    // nlohmann::json turns a brace list into an object when all its elements are pairs that start
    // with a string, and into an array otherwise. The extra pair of braces around a single
    // component therefore makes a list of one object; dropping it would change the structure.
    const nlohmann::json scene = {
        {"name", "Ui"},
        {"components", {{{"type", "Canvas"}}}},
        {"children",
         {{{"name", "Menu"},
           {"components",
            {{{"type", "RectTransform"}},
             {{"type", "SellOrKeepMenuBehaviour"},
              {"sellButton", "@sell"},
              {"keepButton", "@keep"},
              {"exitButton", "@exit"},
              {"damageText", "@damage"},
              {"worthText", "@worth"},
              {"senderText", "@sender"}}}},
           {"children",
            {{{"name", "Panel"},
              {"active", false},
              {"components", {{{"type", "RectTransform"}}}},
              {"children",
               {ButtonNode("Sell", "sell"), ButtonNode("Keep", "keep"), ButtonNode("Exit", "exit"),
                TextNode("Damage", "damage"), TextNode("Worth", "worth"), TextNode("Sender", "sender")}}}}}},
          {{"name", "EndLevel"},
           {"components",
            {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}, {{"type", "LevelEndButton"}}}}}}}};
    Write("Ui/Menu", scene.dump());
    std::string error;
    ui = engine::Assets::Instantiate("Ui/Menu", nullptr, &error);
    EXPECT_NE(ui, nullptr) << error;
    // The instance is fetched after the scene has been instantiated, since the menu component
    // comes from that scene.
    menu = SellOrKeepMenuBehaviour::Instance();
    endLevel = ui->Find("EndLevel")->GetComponent<engine::Button>();
    const std::pair<const char*, engine::Sink<Item&>> sinks[] = {
        {"sell", SellOrKeepMenuBehaviour::SellButtonClicked()},
        {"keep", SellOrKeepMenuBehaviour::KeepButtonClicked()},
        {"exit", SellOrKeepMenuBehaviour::ExitButtonClicked()}};
    // The returned connections are stored for the life of the test. Each handler owns a copy of
    // its name and notes the item's id rather than the reference it is given.
    for (const auto& [name, sink] : sinks)
      decisions.push_back(sink.Connect([this, name = std::string(name)](Item& item) {
        heard.push_back({name, item.Id()});
      }));
    // One frame passes before the test body, so each test starts from a scene that has already
    // been stepped.
    runtime.Step(Frame);
  }

  // Only id, worth, sender and damage can vary; the other values are fixed because these tests do
  // not look at them.
  std::shared_ptr<Item> MakeItem(int id, float worth, Sender sender = Sender::Mother,
                                 Damage damage = Damage::Worn) const {
    return std::make_shared<Item>(id, ItemCategory::Clothes, "Thing", 10.0f, damage, worth, sender, true, false, "");
  }
  engine::GameObject& Panel() const { return *menu->Container(); }
  std::string Line(const char* name) const {
    return ui->Find(std::string("Menu/Panel/") + name)->GetComponent<engine::Text>()->GetText();
  }
  // Adding a half rounds to the nearest whole frame. 1.9 seconds gives 95 frames even if the
  // division lands just below 95, where plain truncation would lose one.
  void Run(float seconds) { runtime.StepFrames(static_cast<int>(seconds / Frame + 0.5f), Frame); }

  struct Heard {
    std::string event;
    int id;
  };
  engine::GameObject* ui = nullptr;
  SellOrKeepMenuBehaviour* menu = nullptr;
  engine::Button* endLevel = nullptr;
  std::vector<engine::Connection> decisions;
  std::vector<Heard> heard;
};

TEST_F(SellOrKeepMenuTest, SelectItemWritesConditionWorthAndSenderAsDeclared) {
  struct Case {
    float worth;
    Sender sender;
    Damage damage;
    const char* worthLine;
    const char* senderLine;
    const char* damageLine;
  };
  // A whole worth is written without a decimal point and a fraction keeps its digit. Enumeration
  // names keep their underscores.
  for (const Case c :
       {Case{40, Sender::Aunt_Suzie, Damage::Perfect, "Worth: 40", "Sender: Aunt_Suzie", "Condition: Perfect"},
        Case{12.5f, Sender::Girl_Friend, Damage::Damaged, "Worth: 12.5", "Sender: Girl_Friend", "Condition: Damaged"},
        Case{135.5f, Sender::Ancle_Bob, Damage::Worn, "Worth: 135.5", "Sender: Ancle_Bob", "Condition: Worn"}}) {
    SCOPED_TRACE(c.worthLine);
    // Open is not called here, so the lines must be written by the selection itself, while the
    // panel is still inactive.
    menu->SelectItem(MakeItem(1, c.worth, c.sender, c.damage));
    EXPECT_EQ(Line("Worth"), c.worthLine);
    EXPECT_EQ(Line("Sender"), c.senderLine);
    EXPECT_EQ(Line("Damage"), c.damageLine);
  }
}

TEST_F(SellOrKeepMenuTest, OpenGrowsThePanelAndLocksTheLevelEndButtonUntilADecision) {
  menu->SelectItem(MakeItem(2, 30));
  menu->Open();
  EXPECT_TRUE(Panel().ActiveSelf());
  EXPECT_FALSE(endLevel->IsInteractable());
  Run(0.5f);
  // Only a lower bound is checked while the panel is growing. The exact scale is checked after 1.1
  // seconds in all, when the growth must have ended.
  EXPECT_GT(Panel().GetTransform().LocalScale().x, 0.5f);
  Run(0.6f);
  EXPECT_NEAR(Panel().GetTransform().LocalScale().x, 1.0f, 1e-3f);

  // Calls the handler directly. The decision frees the level-end button at once and blocks SELL
  // and KEEP while the panel shrinks, but EXIT stays interactable. When the panel is gone, both
  // blocked buttons are ready for the next item.
  menu->KeepButtonOnClick();
  EXPECT_TRUE(endLevel->IsInteractable());
  EXPECT_FALSE(menu->SellButton()->IsInteractable());
  EXPECT_FALSE(menu->KeepButton()->IsInteractable());
  EXPECT_TRUE(menu->ExitButton()->IsInteractable());
  Run(1.05f);
  EXPECT_FALSE(Panel().ActiveSelf());
  EXPECT_TRUE(menu->SellButton()->IsInteractable());
  EXPECT_TRUE(menu->KeepButton()->IsInteractable());
}

TEST_F(SellOrKeepMenuTest, OneSelectionSendsOneDecisionHoweverTheButtonsArePressed) {
  // A second SELL, a KEEP and an EXIT while the panel shrinks away: only the first press counts.
  menu->SelectItem(MakeItem(4, 50));
  menu->Open();
  Run(1.0f);
  EXPECT_TRUE(menu->SellButton()->Click());
  // This goes straight to the handler, past the disabled button, so the handler itself has to
  // ignore a second decision. The EXIT click below is accepted by its button and must be ignored
  // in the same way.
  menu->SellButtonClick();
  EXPECT_FALSE(menu->KeepButton()->Click());
  EXPECT_TRUE(menu->ExitButton()->Click());
  Run(1.05f);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].event, "sell");
  EXPECT_EQ(heard[0].id, 4);
  // The selection is dropped once it has been decided on.
  EXPECT_EQ(menu->SelectedItem(), nullptr);

  // The next item is decided on afresh.
  menu->SelectItem(MakeItem(5, 10));
  menu->Open();
  EXPECT_TRUE(menu->ExitButton()->Click());
  // The list is not cleared between the two items, so the second decision is entry 1.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].event, "exit");
}

TEST_F(SellOrKeepMenuTest, ACompletedLevelClosesTheMenuWithoutADecision) {
  menu->SelectItem(MakeItem(3, 20));
  menu->Open();
  Run(1.0f);
  engine::SignalTestHook::Raise(LevelEvents::LevelCompleted(), true);
  Run(1.05f);
  EXPECT_FALSE(Panel().ActiveSelf());
  EXPECT_TRUE(heard.empty());
  // A press that arrives after the close must stay silent too, even though an item had been
  // selected and not decided on.
  menu->SellButtonClick();
  EXPECT_TRUE(heard.empty());
}

// The level-end button: a click, the run's end and every kept or sold box lead to the check.
struct LevelEndButtonTest : SellOrKeepMenuTest {
  // Adds an inventory to the menu scene, since the button's check depends on the boxes still
  // owned, and records each request to complete the level. The base constructors have already
  // written the catalogue the inventory names.
  LevelEndButtonTest() {
    LoadStats();  // the inventory reads the saved list when it wakes
    Write("Levels/Inventory",
          R"({"name": "Inventory", "components": [{"type": "InventoryController", "itemDataSo": "Items/Catalogue"}]})");
    std::string error;
    EXPECT_NE(engine::Assets::Instantiate("Levels/Inventory", nullptr, &error), nullptr) << error;
    requests.push_back(engine::Connect(LevelEvents::LevelCompleteRequested(), [this](bool success, float delay) {
      completions.push_back({success, delay});
    }));
  }
  struct Completion {
    bool success;
    float delay;
  };
  std::vector<engine::Connection> requests;
  std::vector<Completion> completions;
};

TEST_F(LevelEndButtonTest, EachKindOfEndChecksTwoSecondsLaterAndEndsTheLevelWhenNoBoxIsLeft) {
  struct Case {
    const char* what;
    std::function<void()> raise;
  };
  // Kept in a variable because the events pass the item by reference and are raised from inside
  // the lambdas.
  const std::shared_ptr<Item> item = MakeItem(1, 20);
  for (const Case& c : {Case{"kept", [&] { engine::SignalTestHook::Raise(ItemBehaviour::ItemKept(), *item); }},
                        Case{"sold", [&] { engine::SignalTestHook::Raise(ItemBehaviour::ItemSold(), *item); }},
                        Case{"run ended", [] { engine::SignalTestHook::Raise(LevelEvents::RunnerEnded()); }}}) {
    SCOPED_TRACE(c.what);
    completions.clear();
    // The previous case ended the level and left the button disabled, so it is enabled again for
    // this one.
    endLevel->SetInteractable(true);
    c.raise();
    // The two runs bracket the delay: nothing after 95 frames, or 1.9 seconds, and one request by
    // 105 frames, or 2.1 seconds. The inventory is empty here, so the check finds no reason to go
    // on.
    Run(1.9f);
    EXPECT_TRUE(completions.empty());
    Run(0.2f);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(completions[0].success);
    EXPECT_FLOAT_EQ(completions[0].delay, 3.0f);
    EXPECT_FALSE(endLevel->IsInteractable());
  }
}

TEST_F(LevelEndButtonTest, ABoxStillOwnedKeepsTheLevelGoingAndAClickEndsItAtOnce) {
  // One owned box is enough to make the delayed check do nothing.
  InventoryController::Instance()->AddItem(*MakeItem(2, 30));
  engine::SignalTestHook::Raise(ItemBehaviour::ItemSold(), *MakeItem(1, 20));
  // Longer than the two-second delay, so the check has run by now and its silence means something.
  Run(2.5f);
  EXPECT_TRUE(completions.empty());
  // A click neither waits nor cares about the box still owned: the request is there at once. The
  // second click is refused by the button and adds no request.
  EXPECT_TRUE(endLevel->Click());
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_FALSE(endLevel->Click());
  EXPECT_EQ(completions.size(), 1u);
}

}  // namespace
