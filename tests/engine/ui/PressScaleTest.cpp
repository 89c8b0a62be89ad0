#include "engine/ui/PressScale.h"

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

// A button that is shown with a grow-in animation: it is scale 0 when it wakes and grows to its
// resting size afterwards, as the game-over panel's buttons do.
class PressScaleTest : public UiFixture {
 protected:
  PressScaleTest() {
    engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
    button = &MakeElement("button", canvas, {0, 0}, {100, 100});
    button->GetTransform().SetLocalScale(glm::vec3(0.0f));
    button->AddComponent<engine::Button>();
    press = &button->AddComponent<engine::PressScale>();
    runtime.Step(0.1);
    button->GetTransform().SetLocalScale(glm::vec3(1.0f));  // the grow-in has ended
    runtime.Step(0.1);
  }
  float Scale() const { return button->GetTransform().LocalScale().x; }
  void Settle() { runtime.StepFrames(30, 0.05); }

  engine::GameObject* button = nullptr;
  engine::PressScale* press = nullptr;
};

TEST_F(PressScaleTest, EveryPressShrinksALittleAndEndsAtTheRestingSize) {
  struct Case {
    const char* name;
    glm::vec2 releaseAt;
  };
  const Case cases[] = {{"released over it", {50, 50}}, {"slid off and released", {400, 400}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Down({50, 50});
    Route();
    Settle();
    EXPECT_NEAR(Scale(), press->PressedScale(), 1e-4f);
    MoveTo(c.releaseAt);
    Up(c.releaseAt);
    Route();
    Settle();
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
  }
  SCOPED_TRACE("hidden mid-press and shown again");
  Down({50, 50});
  Route();
  Settle();
  button->SetActive(false);
  button->SetActive(true);
  EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace ui_test
