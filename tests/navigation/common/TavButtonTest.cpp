#include "navigation/common/TavButton.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

using Game::TarvoTemplates::UI::Common::Scripts::Views::TavButton;

struct TavButtonTest : ::testing::Test {
  TavButtonTest() {
    engine::GameObject& canvas = runtime.CreateObject("UI");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& object = runtime.CreateObject("Button", &canvas);
    object.AddComponent<engine::Image>();
    button = &object.AddComponent<TavButton>();
    button->OnClick().Subscribe([this] { ++clicks; });
    runtime.Step(0.01);
  }
  float Scale() const { return button->GetTransform().LocalScale().x; }
  void Seconds(double seconds) { runtime.StepFrames(static_cast<int>(seconds / 0.01 + 0.5), 0.01); }
  // Plays a gesture: e enter, x exit, d down, u up, c the engine's click notification.
  void Play(const std::string& gesture) {
    engine::PointerEventData data;
    data.pointerId = 0;
    for (char step : gesture) {
      switch (step) {
        case 'e': button->OnPointerEnter(data); break;
        case 'x': button->OnPointerExit(data); break;
        case 'd': button->OnPointerDown(data); break;
        case 'u': button->OnPointerUp(data); break;
        case 'c': button->OnPointerClick(data); break;
        default: FAIL() << "unknown step " << step;
      }
    }
  }

  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  TavButton* button = nullptr;
  int clicks = 0;
};

TEST_F(TavButtonTest, APressShrinksTheButtonAndTheReleaseClicksAndRestoresIt) {
  Play("ed");
  Seconds(0.3);
  EXPECT_FLOAT_EQ(Scale(), 0.9f);
  EXPECT_EQ(clicks, 0);
  Play("uc");  // the engine's click notification after the release adds nothing
  EXPECT_EQ(clicks, 1);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(button->IsHeld());
}

struct GestureCase {
  const char* gesture;
  int clicks;
};

TEST_F(TavButtonTest, OnlyAReleaseOverTheButtonAfterAPressOnItClicks) {
  const GestureCase cases[] = {
      {"edxu", 0},   // slid off before the release
      {"edxeu", 0},  // slid off and back: the press ended when it left
      {"du", 0},     // the pointer never counted as over the button
      {"eu", 0},     // a release without a press
      {"ec", 0},     // the engine's click alone
      {"edu", 1},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.gesture);
    clicks = 0;
    Play(c.gesture);
    Play("x");
    Seconds(0.3);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(button->IsHeld());
  }
}

TEST_F(TavButtonTest, ADisabledButtonNeitherShrinksNorClicks) {
  button->SetInteractable(false);
  Play("ed");
  Seconds(0.3);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  Play("u");
  EXPECT_EQ(clicks, 0);
}

TEST_F(TavButtonTest, HiddenMidPressItComesBackAtRest) {
  Play("ed");
  Seconds(0.1);
  button->GetGameObject().SetActive(false);
  button->GetGameObject().SetActive(true);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  Play("u");
  EXPECT_EQ(clicks, 0);
}

}  // namespace
