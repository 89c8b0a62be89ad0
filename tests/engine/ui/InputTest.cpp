/*
 * Pushes pointer samples, steps the runtime one frame at a time and checks what the input queries
 * report, mostly through a component that reads them inside its own Update. Samples pushed between
 * two steps are taken in together by the next one, so a test pushes first, then steps, then looks
 * at the probe's fields. The last test builds two runtimes by hand, since it is about what carries
 * over from one to the next.
 */
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

// Samples what gameplay code sees during Update.
class Probe : public engine::Component {
 public:
  bool down = false, held = false, up = false, overUi = false;
  glm::vec2 position{0.0f};

 protected:
  void Update() override {
    down = engine::Input::GetPointerDown();
    held = engine::Input::GetPointer();
    up = engine::Input::GetPointerUp();
    overUi = engine::Input::IsPointerOverUi();
    position = engine::Input::PointerPosition();
  }
};

class InputTest : public UiFixture {
 protected:
  InputTest() { probe = &runtime.CreateObject("probe").AddComponent<Probe>(); }
  void Frame() { runtime.Step(0.016); }
  Probe* probe = nullptr;
};

TEST_F(InputTest, DownHeldAndUpLastOneFrameEach) {
  Frame();  // the probe starts; the first query installs the input hook
  Down({10, 20});
  Frame();
  EXPECT_TRUE(probe->down);
  EXPECT_TRUE(probe->held);
  EXPECT_FALSE(probe->up);
  EXPECT_EQ(probe->position, glm::vec2(10, 20));
  MoveTo({30, 40});
  Frame();
  EXPECT_FALSE(probe->down);
  EXPECT_TRUE(probe->held);
  EXPECT_EQ(probe->position, glm::vec2(30, 40));
  Up({35, 40});
  Frame();
  EXPECT_TRUE(probe->up);
  EXPECT_FALSE(probe->held);
  Frame();
  EXPECT_FALSE(probe->up);

  // A tap inside one frame still shows both edges.
  Down({1, 1});
  Up({1, 1});
  Frame();
  EXPECT_TRUE(probe->down);
  EXPECT_TRUE(probe->up);
  EXPECT_FALSE(probe->held);
}

TEST_F(InputTest, TellsWhetherThePressWasOverUi) {
  engine::GameObject& canvas = MakeCanvas("canvas").GetGameObject();
  MakeElement("button", canvas, {0, 0}, {100, 100});
  Frame();
  Down({50, 50});
  Frame();
  EXPECT_TRUE(probe->overUi);
  MoveTo({500, 500});  // sliding off keeps the press's answer
  Frame();
  EXPECT_TRUE(probe->overUi);
  // Only a new press asks again: this one lands outside the button, which covers (0, 0) to (100,
  // 100), so the answer turns false.
  Up({500, 500});
  Down({500, 500});
  Frame();
  EXPECT_FALSE(probe->overUi);
}

TEST_F(InputTest, TouchCountFollowsTheMultiTouchSwitch) {
  Frame();
  Down({10, 10}, 0);
  Down({20, 20}, 1);
  Frame();
  EXPECT_EQ(engine::Input::TouchCount(), 2);
  EXPECT_EQ(engine::Input::TouchPosition(1), glm::vec2(20, 20));
  // Index 5 is past the two touches and gives zero.
  EXPECT_EQ(engine::Input::TouchPosition(5), glm::vec2(0, 0));
  // The switch acts at once, without a step: both fingers are still down, but one is counted.
  engine::Input::SetMultiTouchEnabled(false);
  EXPECT_EQ(engine::Input::TouchCount(), 1);
  Down({30, 30}, 2);
  Frame();
  EXPECT_EQ(engine::Input::TouchCount(), 1);
  EXPECT_EQ(engine::Input::TouchPosition(0), glm::vec2(10, 10));
}

TEST(InputRuntimeTest, ANewRuntimeStartsWithNoFingerDownAndGetsItsOwnHooks) {
  // The sample queue is global, and no fixture empties it for this test.
  engine::PointerInput::Clear();
  {
    engine::Runtime first{{.clock = engine::ClockMode::Virtual}};
    engine::Input::Install(first);
    engine::PointerInput::Push({0, engine::PointerSample::Down, {10, 10}, 0.0});
    first.Step(0.016);
    ASSERT_EQ(engine::Input::TouchCount(), 1);
  }  // the finger never came up
  engine::Runtime second{{.clock = engine::ClockMode::Virtual}};
  EXPECT_EQ(engine::Input::TouchCount(), 0);
  auto& probe = second.CreateObject("probe").AddComponent<Probe>();
  // Finger 0 goes down again without having come up. That counts as a new press only if the first
  // runtime's state is gone, and it has to reach the probe although Install was called for the
  // first runtime alone.
  engine::PointerInput::Push({0, engine::PointerSample::Down, {10, 10}, 0.0});
  second.Step(0.016);
  EXPECT_TRUE(probe.down);
}

}  // namespace
}  // namespace ui_test
