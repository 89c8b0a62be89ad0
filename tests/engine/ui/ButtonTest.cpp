/*
 * Checks when a button counts a click, how it tints, and what stops it from reacting. The fixture
 * builds a canvas, a panel and a button whose click event raises a counter. Tests queue pointer
 * samples with Down, MoveTo and Up, and Route delivers them, so state is read after Route; direct
 * calls to Click cover the path without a pointer.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

class ButtonTest : public UiFixture {
 protected:
  ButtonTest() {
    engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
    panel = &MakeElement("panel", canvas, {0, 0}, {500, 500}, false);
    // The button covers (0, 0) to (100, 100), so (50, 50) is on it and (300, 300) is over the
    // panel alone. Having a parent lets a test put a group above the button.
    engine::GameObject& object = MakeElement("button", *panel, {0, 0}, {100, 100});
    button = &object.AddComponent<engine::Button>();
    button->OnClick().Subscribe([this] { ++clicks; });
  }
  engine::GameObject* panel = nullptr;
  engine::Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnReleaseOverItAndTintsWhilePressed) {
  Box* graphic = button->GetGameObject().GetComponent<Box>();
  ASSERT_EQ(button->TargetGraphic(), graphic);  // found on its own object
  Down({50, 50});
  Route();
  EXPECT_TRUE(button->IsPressed());
  EXPECT_LT(graphic->Tint().r, 1.0f);
  EXPECT_EQ(clicks, 0);
  Up({50, 50});
  Route();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(graphic->Tint(), glm::vec4(1.0f));
}

TEST_F(ButtonTest, SlidingOffDoesNotClick) {
  Down({50, 50});
  MoveTo({300, 300});
  Up({300, 300});
  Route();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_FALSE(button->IsPointerInside());
}

TEST_F(ButtonTest, NotInteractableNeverClicks) {
  struct Case {
    const char* name;
    void (*disable)(engine::Button&, engine::GameObject& panel);
  };
  const Case cases[] = {
      {"own flag", [](engine::Button& b, engine::GameObject&) { b.SetInteractable(false); }},
      {"group above",
       [](engine::Button&, engine::GameObject& p) { p.AddComponent<engine::CanvasGroup>().SetInteractable(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.disable(*button, *panel);
    EXPECT_FALSE(button->IsInteractable());
    Tap({50, 50});
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(clicks, 0);
    // The disabled button still covers what lies behind it.
    EXPECT_EQ(engine::EventSystem::RaycastTopmost({50, 50}), &button->GetGameObject());
    EXPECT_EQ(button->TargetGraphic()->Tint().a, 0.5f);
    // Undoes both ways of disabling, whichever this case used. The group has to be gone before the
    // tap after the loop, or that tap would not click.
    button->SetInteractable(true);
    if (auto* group = panel->GetComponent<engine::CanvasGroup>()) runtime.Destroy(*group);
    runtime.Step(0.016);
  }
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, SwitchedOffMidPressDoesNotClickOnRelease) {
  Down({50, 50});
  Route();
  // The button is interactable again by the time of the release, so a check made only then would
  // let the click through. Switching off must itself cancel the press.
  button->SetInteractable(false);
  button->SetInteractable(true);
  Up({50, 50});
  Route();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, InactiveButtonIsSkipped) {
  button->GetGameObject().SetActive(false);
  EXPECT_FALSE(button->Click());
  button->GetGameObject().SetActive(true);
  EXPECT_TRUE(button->Click());
  // One click from two calls: the refused call on the inactive button did not raise the event.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ui_test
