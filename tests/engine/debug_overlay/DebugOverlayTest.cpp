// The console drawn over a real (hidden, offscreen) window: what reaches it and what reaches the game.
#include "engine/debug_overlay/DebugOverlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/debug_console/DebugConsole.h"
#include "engine/render/BackKey.h"
#include "engine/render/PointerInput.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/window/Presentation.h"

namespace {

constexpr int Width = 270, Height = 480;

class DebugOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::PointerInput::Clear();
    std::string error;
    engine::PresentationOptions options;
    options.window = {.width = Width, .height = Height, .hidden = true, .vsync = false};
    presentation = engine::Presentation::Start(runtime, options, &error);
    ASSERT_NE(presentation, nullptr) << error;
    MakeFullScreenButton();
    engine::DebugOption press;
    press.category = "Cheats";
    press.name = "Press";
    press.kind = engine::DebugOptionKind::Button;
    press.invoke = [this] { ++consolePresses; };
    console.Add(press);
    overlay = engine::DebugOverlay::Attach(*presentation, console, &error);
    ASSERT_NE(overlay, nullptr) << error;
    Frame();  // whatever SDL queued while opening
  }
  void TearDown() override {
    overlay.reset();
    presentation.reset();
  }

  // The game's button under everything: it counts every click that reaches the game.
  void MakeFullScreenButton() {
    engine::GameObject& canvas = runtime.CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& object = runtime.CreateObject("button", &canvas);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin(glm::vec2(0.0f));
    rect.SetAnchorMax(glm::vec2(1.0f));
    object.AddComponent<engine::Image>();
    object.AddComponent<engine::Button>().OnClick().Subscribe([this] { ++gameClicks; });
  }

  // One frame as the game runs it: events, game, then the scene and the console drawn.
  void Frame() {
    runtime.Step(1.0 / 60.0);
    presentation->RenderNow();
  }
  static void PushMouse(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    SDL_PushEvent(&e);
  }
  void Click(float x, float y) {
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    Frame();
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    Frame();
    Frame();  // the console sees a press at a new place one frame late
  }
  // An option on a tab of its own.
  static engine::DebugOption Page(const char* category, const char* name, engine::DebugOptionKind kind) {
    engine::DebugOption option;
    option.category = category;
    option.name = name;
    option.kind = kind;
    option.placement = engine::DebugPlacement::OwnTab;
    return option;
  }
  static void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }

  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual, .headless = false}};
  std::unique_ptr<engine::Presentation> presentation;
  engine::DebugConsole console;
  std::unique_ptr<engine::DebugOverlay> overlay;
  int gameClicks = 0;
  int consolePresses = 0;
};

TEST_F(DebugOverlayTest, AClickOnTheConsoleNeverReachesTheGameBelowIt) {
  console.SetVisible(true);
  Frame();
  const auto* press = overlay->WidgetRect("Cheats", "Press");
  ASSERT_NE(press, nullptr);
  Click((press->minX + press->maxX) / 2, (press->minY + press->maxY) / 2);
  EXPECT_EQ(consolePresses, 1);
  EXPECT_EQ(gameClicks, 0);
  Click(Width / 2.0f, Height * 0.5f);  // on the console's empty background
  EXPECT_EQ(gameClicks, 0);
  Click(Width / 2.0f, Height - 5.0f);  // below the console
  EXPECT_EQ(gameClicks, 1);
  EXPECT_EQ(consolePresses, 1);
}

// A tap lands where the pointer was not the frame before; tabs must still take it.
TEST_F(DebugOverlayTest, ATapOnAPagesTabShowsThePage) {
  engine::DebugOption graph = Page("Frames", "Frame time", engine::DebugOptionKind::Graph);
  graph.readSamples = [] { return std::vector<float>{16, 17, 40}; };
  console.Add(graph);
  console.SetVisible(true);
  Frame();
  const auto* press = overlay->WidgetRect("Cheats", "Press");
  ASSERT_NE(press, nullptr);
  Click(press->minX + 2, press->minY + 2);  // the pointer rests on another widget first
  EXPECT_EQ(overlay->WidgetRect("Frames", "Frame time"), nullptr);
  const auto* tab = overlay->WidgetRect("", "Frames");
  ASSERT_NE(tab, nullptr);
  Click((tab->minX + tab->maxX) / 2, (tab->minY + tab->maxY) / 2);
  const auto* plot = overlay->WidgetRect("Frames", "Frame time");
  ASSERT_NE(plot, nullptr);
  EXPECT_GT(plot->maxX - plot->minX, Width / 2.0f);  // the graph spans the page
  EXPECT_EQ(overlay->WidgetRect("Cheats", "Press"), nullptr);
}

// A log line is longer than a phone is wide: it wraps at the console's edge rather than running off it.
TEST_F(DebugOverlayTest, LongLinesOfAPageWrapInsideTheConsole) {
  engine::DebugOption log = Page("Log", "Last lines", engine::DebugOptionKind::Text);
  log.readText = [] { return "info: short\nwarning: " + std::string(300, 'x') + " failed\n"; };
  console.Add(log);
  console.SetVisible(true);
  Frame();
  Frame();  // a tab bar lays its tabs out in the frame after they first appear
  const auto* tab = overlay->WidgetRect("", "Log");
  ASSERT_NE(tab, nullptr);
  Click((tab->minX + tab->maxX) / 2, (tab->minY + tab->maxY) / 2);
  const auto* text = overlay->WidgetRect("Log", "Last lines");
  ASSERT_NE(text, nullptr);
  EXPECT_LT(text->maxX, static_cast<float>(Width));
  EXPECT_TRUE(overlay->IsOverConsole(text->maxX - 1, text->maxY - 1)) << "the wrapped text ends inside the console";
}

TEST_F(DebugOverlayTest, APressThatStartsInTheGameEndsInTheGame) {
  console.SetVisible(true);
  Frame();
  PushMouse(SDL_MOUSEBUTTONDOWN, Width / 2.0f, Height - 5.0f);
  Frame();
  PushMouse(SDL_MOUSEBUTTONUP, Width / 2.0f, Height / 2.0f);  // released over the console
  Frame();
  EXPECT_EQ(gameClicks, 1);  // the full-screen button is under both points
}

TEST_F(DebugOverlayTest, TheToggleKeysOpenAndCloseItAndAHiddenConsoleTakesNothing) {
  EXPECT_FALSE(console.IsVisible());
  Click(Width / 2.0f, Height / 2.0f);
  EXPECT_EQ(gameClicks, 1);
  EXPECT_FALSE(overlay->IsOverConsole(Width / 2.0f, Height / 2.0f));
  for (SDL_Keycode key : {SDLK_F1, SDLK_BACKQUOTE}) {
    SCOPED_TRACE(SDL_GetKeyName(key));
    PushKey(key);
    Frame();
    EXPECT_TRUE(console.IsVisible());
    EXPECT_TRUE(overlay->IsOverConsole(Width / 2.0f, Height / 2.0f));
    PushKey(key);
    Frame();
    EXPECT_FALSE(console.IsVisible());
  }
}

TEST_F(DebugOverlayTest, ThreeFingersTappedOnTheScreenOpenTheConsole) {
  for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP})
    for (SDL_FingerID finger : {1, 2, 3}) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.fingerId = finger;
      e.tfinger.x = 0.2f * static_cast<float>(finger);
      e.tfinger.y = 0.9f;
      e.tfinger.timestamp = SDL_GetTicks();
      SDL_PushEvent(&e);
    }
  Frame();
  EXPECT_TRUE(console.IsVisible());
}

}  // namespace
