// The fake pointer driven through the game's own window: its keys and the system pointer.
#include "app/FakeCursorHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/Runtime.h"
#include "engine/window/Window.h"
#include "game/screens/FakeCursor.h"

namespace {

using Game::Scripts::FakeCursor;

// Runs against a real but hidden SDL window, with a runtime that is not headless, so key presses
// take the same way through SDL's queue as in the game.
struct FakeCursorHooksTest : ::testing::Test {
  void SetUp() override {
    std::string error;
    window = engine::Window::Open({.width = 64, .height = 64, .hidden = true, .vsync = false}, &error);
    ASSERT_NE(window, nullptr) << error;
    app::InstallFakeCursorHooks(*window);
    window->PumpEvents(runtime);  // whatever SDL queued while opening
  }
  void TearDown() override {
    app::RemoveFakeCursorHooks();
    // SDL keeps the pointer's visibility for the whole process, so a test that ended with it
    // hidden would pass that state on.
    SDL_ShowCursor(SDL_ENABLE);
  }
  // One frame as the game runs it: the window's events, then the components.
  void FrameAfterKey(SDL_Keycode key) {
    // SDL copies the event into its queue, so a local one is enough; the fields not set here stay
    // zero.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
    window->PumpEvents(runtime);
    runtime.Step(1.0 / 60.0);
  }
  // SDL_QUERY only reads the state, so asking does not change what the test observes.
  static bool SystemCursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual, .headless = false}};
  std::unique_ptr<engine::Window> window;
};

TEST_F(FakeCursorHooksTest, TheFakePointerReadsTheWindowsKeysAndHidesTheSystemPointer) {
  engine::GameObject& pointer = runtime.CreateObject("FakeCursor");
  engine::GameObject& arrow = runtime.CreateObject("Arrow", &pointer);
  engine::GameObject& hand = runtime.CreateObject("Hand", &pointer);
  auto& cursor = pointer.AddComponent<FakeCursor>();
  // The order of this list gives the indexes checked below: the arrow is 0 and the hand is 1.
  cursor.SetCursors({&arrow, &hand});
  runtime.Step(1.0 / 60.0);
  EXPECT_FALSE(SystemCursorShown()) << "the fake pointer replaces the system one";

  FrameAfterKey(SDLK_l);
  EXPECT_EQ(cursor.currentCursor, 1);
  EXPECT_TRUE(hand.ActiveSelf());
  EXPECT_FALSE(arrow.ActiveSelf());
  FrameAfterKey(SDLK_k);
  EXPECT_EQ(cursor.currentCursor, 0);
  FrameAfterKey(SDLK_a);  // not one of its keys
  EXPECT_EQ(cursor.currentCursor, 0);

  // Space is a toggle: the first press swaps the fake pointer for the system one, the second swaps
  // them back.
  FrameAfterKey(SDLK_SPACE);
  EXPECT_TRUE(SystemCursorShown());
  EXPECT_FALSE(cursor.IsFakeShown());
  FrameAfterKey(SDLK_SPACE);
  EXPECT_FALSE(SystemCursorShown());
}

}  // namespace
