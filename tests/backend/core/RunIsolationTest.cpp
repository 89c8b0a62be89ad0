// Two Runtimes made one after the other, as tests and a restarted game make them: nothing that
// belongs to the first run may reach the second.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "backend/core/SecretRedaction.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/PointerInput.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;

class Target : public engine::Graphic, public engine::IPointerUpHandler, public engine::IPointerClickHandler {
 public:
  void Draw(const engine::UiRect&, float) const override {}
  void OnPointerUp(const engine::PointerEventData&) override { ++ups; }
  void OnPointerClick(const engine::PointerEventData&) override { ++clicks; }
  int ups = 0, clicks = 0;
};

Target& MakeTarget(engine::Runtime& runtime) {
  engine::GameObject& canvas = runtime.CreateObject("canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& button = runtime.CreateObject("button", &canvas);
  auto& rect = button.AddComponent<engine::RectTransform>();
  rect.SetAnchorMin(glm::vec2(0.0f));
  rect.SetAnchorMax(glm::vec2(0.0f));
  rect.SetPivot(glm::vec2(0.0f));
  rect.SetSizeDelta({100, 100});
  return button.AddComponent<Target>();
}

void Push(engine::PointerSample::Phase phase, glm::vec2 at) { engine::PointerInput::Push({0, phase, at, 0.0}); }

class RunIsolationTest : public ::testing::Test {
 protected:
  RunIsolationTest() {
    engine::Screen::SetSize(1000, 2000);
    engine::PointerInput::Clear();
    fs::create_directories(_root / "Materials");
    engine::Assets::SetRoot(_root.string());
  }
  ~RunIsolationTest() override {
    engine::PointerInput::Clear();
    engine::Assets::SetRoot(_previousRoot);
    fs::remove_all(_root);
  }
  void WriteMaterial(const char* color) {
    std::ofstream(_root / "Materials" / "Paint.json") << R"({"shader": "Unlit", "color": )" << color << "}";
  }

  engine::RuntimeOptions virtualClock{.clock = engine::ClockMode::Virtual};

 private:
  std::string _previousRoot = engine::Assets::Root();
  fs::path _root = fs::temp_directory_path() / ("bw_run_isolation_" + std::to_string(::getpid()));
};

TEST_F(RunIsolationTest, NothingOfTheFirstRunReachesTheSecond) {
  int completions = 0;
  engine::TweenHandle firstTween;
  {
    engine::Runtime first(virtualClock);
    float value = 0;
    firstTween = engine::tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    firstTween->OnComplete([&] { ++completions; });

    Target& target = MakeTarget(first);
    first.Step(0.016);
    engine::Input::SetMultiTouchEnabled(false);
    Push(engine::PointerSample::Down, {50, 50});
    first.Step(0.016);
    ASSERT_TRUE(engine::EventSystem::IsPointerOverGameObject(0));
    ASSERT_EQ(target.ups, 0);

    TarvoGM::SecretRedaction::Register("first-run-secret");
    ASSERT_EQ(TarvoGM::SecretRedaction::Redact("key=first-run-secret"), "key=***");

    WriteMaterial("[1, 0, 0, 1]");
    ASSERT_EQ(engine::Material::Load("Materials/Paint", nullptr)->GetColor(), glm::vec4(1, 0, 0, 1));
  }

  engine::Runtime second(virtualClock);
  // The tween: never completes, reads as dead, and a tween of the new run is not mistaken for it.
  float other = 0;
  auto secondTween = engine::tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
  second.StepFrames(120, 1.0 / 60);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(firstTween->IsActive());
  EXPECT_EQ(other, 1.0f);

  // The UI route: the finger held in the first run is not held here, and its lift reaches nobody.
  Target& target = MakeTarget(second);
  second.Step(0.016);
  EXPECT_FALSE(engine::EventSystem::IsPointerOverGameObject());
  EXPECT_EQ(engine::Input::TouchCount(), 0);
  EXPECT_TRUE(engine::Input::IsMultiTouchEnabled());
  Push(engine::PointerSample::Up, {50, 50});
  second.Step(0.016);
  EXPECT_EQ(target.ups, 0);
  EXPECT_EQ(target.clicks, 0);

  // The registered secret: the second run has its own list.
  EXPECT_EQ(TarvoGM::SecretRedaction::Redact("key=first-run-secret"), "key=first-run-secret");

  // The cached asset: the second run reads the file again.
  WriteMaterial("[0, 0, 1, 1]");
  EXPECT_EQ(engine::Material::Load("Materials/Paint", nullptr)->GetColor(), glm::vec4(0, 0, 1, 1));
}

}  // namespace
