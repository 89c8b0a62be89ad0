// Touches as the platform delivers them (SDL finger events through the window) start the run and
// steer the character, through the level's touch catcher and input controller.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Transform.h"
#include "engine/render/PointerInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiComponents.h"
#include "engine/window/Window.h"
#include "tests/game/runner/RunnerFixture.h"

namespace {

using namespace runner_test;

// The level's canvas: the input controller over a full-screen touch catcher.
void WithTouchCatcher(nlohmann::json& level) {
  level["children"].push_back(nlohmann::json::parse(R"({
    "name": "LevelCanvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Input", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "InputController", "raycastCatcher": "@catcher", "inputType": 2}],
      "children": [{"name": "Catcher", "id": "catcher", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0, 0, 0, 0]}]}]}]})"));
}

struct TouchSteeringTest : RunnerFixture {
  void SetUp() override {
    std::string error;
    window = engine::Window::Open({.width = 540, .height = 960, .hidden = true, .vsync = false}, &error);
    ASSERT_NE(window, nullptr) << error;
    engine::Screen::SetSize(540, 960);
    engine::Screen::SetDpi(300);
    engine::PointerInput::Clear();
    engine::Input::SetMultiTouchEnabled(false);
    engine::RegisterUiComponents();
    ASSERT_NE(BuildLevel(WithTouchCatcher), nullptr);
    window->PumpEvents(runtime);  // whatever SDL queued while opening
    engine::PointerInput::Clear();
  }
  void TearDown() override {
    engine::PointerInput::Clear();
    window.reset();
  }
  // One finger event at a share of the screen (SDL's 0..1 from the top-left), then a frame.
  void Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.common.timestamp = SDL_GetTicks();
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
    window->PumpEvents(runtime);
    runtime.Step(1.0 / 60);
  }
  float BodyX() const { return player->GetTransform().LocalPosition().x; }

  std::unique_ptr<engine::Window> window;
};

TEST_F(TouchSteeringTest, AFingerStartsTheRunAndDraggingItSteers) {
  Finger(SDL_FINGERDOWN, 0.5f, 0.7f);
  Seconds(0.6);
  EXPECT_FLOAT_EQ(follower->Speed(), 8);

  for (int i = 1; i <= 5; ++i) Finger(SDL_FINGERMOTION, 0.5f + 0.01f * static_cast<float>(i), 0.7f);
  const float right = BodyX();
  EXPECT_GT(right, 0.1f);
  EXPECT_LE(right, movement->MoveRange());
  for (int i = 1; i <= 8; ++i) Finger(SDL_FINGERMOTION, 0.55f - 0.01f * static_cast<float>(i), 0.7f);
  EXPECT_LT(BodyX(), right);
  Finger(SDL_FINGERUP, 0.47f, 0.7f);
  const float released = BodyX();
  Seconds(0.5);
  EXPECT_FLOAT_EQ(BodyX(), released);  // no drag, no steering
}

}  // namespace
