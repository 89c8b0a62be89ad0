// Platform events pushed into SDL's queue come out as engine input and application events.
#include <gtest/gtest.h>

#include "engine/render/BackKey.h"
#include "engine/render/PointerInput.h"
#include "tests/engine/render/GlFixture.h"

namespace {

// Feeds made-up SDL events to the fixture's window. The Push helpers only queue an event; the
// engine sees nothing until Pump hands the queue to PumpEvents. A test therefore queues a whole
// sequence, pumps, and then reads what came out.
struct WindowEventsTest : render_test::GlFixture {
  void SetUp() override {
    GlFixture::SetUp();
    // The order matters: pumping may itself produce pointer samples, so the samples are cleared
    // afterwards and each test starts with an empty batch.
    window->PumpEvents(scene.runtime);  // whatever SDL queued while opening
    engine::PointerInput::Clear();
  }
  void Push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
  }
  void PushWindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    // SDL window events name their window by id, so the event is tied to the fixture's own window.
    e.window.windowID = SDL_GetWindowID(window->Handle());
    Push(e);
  }
  void PushKey(SDL_Keycode key, Uint8 repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    Push(e);
  }
  // SDL keeps motion and button coordinates in different union members, so the type decides which
  // one is filled. Both x and y are window coordinates counted from the top left.
  void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  // SDL reports finger positions as fractions of the window from 0 to 1, so x and y are not pixels
  // here.
  void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  void Pump() { window->PumpEvents(scene.runtime); }
};

TEST_F(WindowEventsTest, MouseDragBecomesPointerZeroWithTheOriginBottomLeft) {
  PushMouse(SDL_MOUSEMOTION, 5, 5);  // no button held: no hover samples
  PushMouse(SDL_MOUSEBUTTONDOWN, 6, 10);
  PushMouse(SDL_MOUSEMOTION, 12, 20);
  PushMouse(SDL_MOUSEBUTTONUP, 12, 20);
  PushMouse(SDL_MOUSEBUTTONUP, 12, 20);  // a second release is not another tap
  Pump();
  const auto samples = engine::PointerInput::Drain();
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_EQ(samples[0].phase, engine::PointerSample::Down);
  EXPECT_EQ(samples[0].id, 0);
  EXPECT_FLOAT_EQ(samples[0].screenPos.x, 6.0f);
  // SDL counts y downwards and the engine upwards: in a window 100 high, 10 from the top becomes
  // 90, and the release at 20 becomes 80.
  EXPECT_FLOAT_EQ(samples[0].screenPos.y, 90.0f);
  EXPECT_EQ(samples[1].phase, engine::PointerSample::Move);
  EXPECT_EQ(samples[2].phase, engine::PointerSample::Up);
  EXPECT_FLOAT_EQ(samples[2].screenPos.y, 80.0f);
}

TEST_F(WindowEventsTest, FingersGetTheLowestFreeIdLikeFingerIndices) {
  PushFinger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 1002, 0.1f, 0.1f);
  PushFinger(SDL_FINGERUP, 1001, 0.5f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 1003, 0.9f, 0.9f);    // takes the freed id 0
  PushFinger(SDL_FINGERMOTION, 9999, 0.9f, 0.9f);  // unknown finger: ignored
  Pump();
  const auto samples = engine::PointerInput::Drain();
  ASSERT_EQ(samples.size(), 4u);
  EXPECT_EQ(samples[0].id, 0);
  // Fractions become pixels of the 60 by 100 window: 0.5 * 60 is 30, and 0.25 down from the top
  // leaves 75.
  EXPECT_FLOAT_EQ(samples[0].screenPos.x, 30.0f);
  EXPECT_FLOAT_EQ(samples[0].screenPos.y, 75.0f);
  EXPECT_EQ(samples[1].id, 1);
  EXPECT_EQ(samples[2].phase, engine::PointerSample::Up);
  // Finger 1002 still holds id 1 at this point, so the newcomer fills the gap at 0 instead of
  // taking 2.
  EXPECT_EQ(samples[3].id, 0);
}

TEST_F(WindowEventsTest, EscapeRaisesTheBackKeyOncePerPress) {
  int presses = 0;
  const auto id = engine::BackKey::Pressed().Subscribe([&] { ++presses; });
  PushKey(SDLK_ESCAPE, 0);
  PushKey(SDLK_ESCAPE, 1);  // auto-repeat
  PushKey(SDLK_a, 0);
  Pump();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(engine::BackKey::WasPressedThisFrame());
  // The flag belongs to a single frame, so one step is enough to clear it.
  scene.runtime.Step(0.016);
  EXPECT_FALSE(engine::BackKey::WasPressedThisFrame());
  engine::BackKey::Press();  // the headless way in
  // Press raises the event at once, with no pump in between.
  EXPECT_EQ(presses, 2);
  engine::BackKey::Pressed().Unsubscribe(id);
}

// The fake pointer's keys: pressed during the last pump only, repeats not counted, and never a key
// the filter (the debug console) kept for itself.
TEST_F(WindowEventsTest, KeysPressedAreThoseOfTheLastPumpThatReachedTheGame) {
  // An event for which the filter returns true is swallowed, so L never reaches the game while K
  // passes. Space is let through as well, but it is pushed as a repeat and is left out for that
  // reason.
  window->SetEventFilter([](const SDL_Event& e) { return e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_l; });
  PushKey(SDLK_k, 0);
  PushKey(SDLK_l, 0);
  PushKey(SDLK_SPACE, 1);
  Pump();
  EXPECT_TRUE(window->WasKeyPressed(SDLK_k));
  EXPECT_FALSE(window->WasKeyPressed(SDLK_l));
  EXPECT_FALSE(window->WasKeyPressed(SDLK_SPACE));
  // A pump with no key events still starts a new set, so K no longer counts as pressed.
  Pump();
  EXPECT_FALSE(window->WasKeyPressed(SDLK_k));
  window->SetEventFilter(nullptr);
}

TEST_F(WindowEventsTest, ResizingTheWindowResizesTheScreen) {
  int raised = 0;
  const auto id = engine::Screen::ResolutionChanged().Subscribe([&](int, int) { ++raised; });
  SDL_SetWindowSize(window->Handle(), 90, 140);
  // The event is pushed by hand so that the test does not depend on SDL queueing one. If SDL does
  // queue its own, the second one finds the size unchanged, and raised stays at 1.
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  Pump();
  EXPECT_EQ(engine::Screen::Width(), window->DrawableWidth());
  EXPECT_EQ(engine::Screen::Height(), window->DrawableHeight());
  EXPECT_EQ(engine::Screen::Width(), 90);
  EXPECT_EQ(raised, 1);
  engine::Screen::ResolutionChanged().Unsubscribe(id);
}

TEST_F(WindowEventsTest, WindowStateBecomesApplicationEvents) {
  std::vector<std::string> seen;
  scene.runtime.ApplicationPaused().Subscribe([&](bool p) { seen.push_back(p ? "paused" : "resumed"); });
  scene.runtime.ApplicationFocused().Subscribe([&](bool f) { seen.push_back(f ? "focused" : "unfocused"); });
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // already paused
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  // Five events give four entries, since the second minimise changes nothing, and they arrive in
  // the order they were queued.
  EXPECT_EQ(seen, (std::vector<std::string>{"unfocused", "paused", "resumed", "focused"}));
  EXPECT_FALSE(scene.runtime.IsQuitRequested());
  // Closing the window only asks the runtime to quit: the request shows after the pump, and the
  // runtime itself is still there to be queried.
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  Pump();
  EXPECT_TRUE(scene.runtime.IsQuitRequested());
}

}  // namespace
