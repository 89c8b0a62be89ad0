/*
 * Checks the calls shared by the panel, overlay and popup managers, and the back key handling
 * built on top of them. Record turns the four manager signals into one list of strings, so a test
 * can compare their order with each other and with callbacks. Panels close within the call, but
 * work that follows a close, such as ChangePanel opening the next panel or CloseAndDo running its
 * action, waits for a fixed step, so those tests must run frames first. The back key tests add the
 * navigation component to the same scene.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/BackKey.h"
#include "navigation/VelNavigation.h"
#include "tests/navigation/NavigationScene.h"

namespace {

using namespace nav_test;

struct ContentManagersTest : ::testing::Test, NavigationScene {
  // Appends one line for each signal to the shared list. The name is captured by value because the
  // callbacks outlive this call.
  void Record(M::ContentManagerBase& manager, const std::string& name) {
    connections.push_back(engine::Connect(
        manager.Opening(), [this, name](const std::string& t) { events.push_back(name + " opening " + t); }));
    connections.push_back(engine::Connect(
        manager.Opened(), [this, name](const std::string& t) { events.push_back(name + " opened " + t); }));
    connections.push_back(engine::Connect(
        manager.Closing(), [this, name](const std::string& t) { events.push_back(name + " closing " + t); }));
    connections.push_back(engine::Connect(
        manager.Closed(), [this, name](const std::string& t) { events.push_back(name + " closed " + t); }));
  }
  std::vector<std::string> events;
  // Declared after events, so the connections are destroyed before the list their callbacks write
  // to, and as members of the derived struct before the scene and its managers.
  std::vector<engine::Connection> connections;
};

TEST_F(ContentManagersTest, PanelOpensClosesAndReportsInOrder) {
  Record(*panels, "panel");
  auto params = std::make_shared<M::PanelParams>("GamePanel");
  int callbacks = 0;
  params->CloseCallback = [&](bool) {
    ++callbacks;
    events.push_back("close callback");
  };
  EXPECT_EQ(panels->Open(params), gamePanel);
  EXPECT_TRUE(gamePanel->GetGameObject().ActiveSelf());
  EXPECT_EQ(gamePanel->Parameters(), params);
  // GetParameters hands out a separate object with the same content type, while Parameters gives
  // the very object passed to Open.
  EXPECT_NE(gamePanel->GetParameters(), params);
  EXPECT_EQ(gamePanel->GetParameters()->ContentType, "GamePanel");

  // A second panel is refused while one is open.
  EXPECT_EQ(panels->Open("MainMenuPanel"), nullptr);
  EXPECT_TRUE(logs.Contains("GamePanel is ALREADY opened. Close it or use ChangePanel"));
  EXPECT_EQ(ActivePanel(), "GamePanel");

  panels->Close();
  // There is no opened entry, because Close follows before a frame has run. The parameters' own
  // callback comes after the manager's closed signal.
  EXPECT_EQ(events, (std::vector<std::string>{"panel opening GamePanel", "panel closing GamePanel",
                                              "panel closed GamePanel", "close callback"}));
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(panels->PreviousPanelView(), gamePanel);
  EXPECT_FALSE(gamePanel->GetGameObject().ActiveSelf());
  EXPECT_TRUE(logs.Contains("Panel Closed: GamePanel"));
}

TEST_F(ContentManagersTest, ChangePanelOpensAfterTheOldOneClosedAndAFixedStep) {
  Record(*panels, "panel");
  panels->ChangePanel("MainMenuPanel");  // nothing open: within the call
  EXPECT_EQ(ActivePanel(), "MainMenuPanel");

  events.clear();
  // The line count is compared as well, so that changing to the panel already open is shown to be
  // silent in the log too.
  const std::size_t linesBefore = logs.lines.size();
  panels->ChangePanel("MainMenuPanel");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(logs.lines.size(), linesBefore);

  panels->ChangePanel("GamePanel");
  EXPECT_EQ(events, (std::vector<std::string>{"panel closing MainMenuPanel", "panel closed MainMenuPanel"}));
  EXPECT_EQ(ActivePanel(), "");
  // One fixed step (0.02 s of real time) later.
  const int frames = FramesUntil([&] { return ActivePanel() == "GamePanel"; });
  // A fixed step of 0.02 s is two frames of 0.01 s; the upper bound leaves two more frames for the
  // routine to resume.
  EXPECT_GE(frames, 2);
  EXPECT_LE(frames, 4);
  EXPECT_TRUE(gamePanel->GetGameObject().ActiveSelf());
}

TEST_F(ContentManagersTest, OverlayOpenByParamsReplacesTheActiveOneOpenByTypeIsRefused) {
  overlays->Open(std::make_shared<M::OverlayParams>("LoadingOverlay", false, true, false));
  // Opening by type goes through a check for an active overlay, while opening by parameters
  // further down takes its place.
  EXPECT_EQ(overlays->Open("NoticeOverlay"), nullptr);
  EXPECT_TRUE(logs.Contains("Can NOT open NoticeOverlay overlay because LoadingOverlay is ALREADY active!"));
  EXPECT_EQ(ActiveOverlay(), "LoadingOverlay");

  EXPECT_EQ(overlays->Open(std::make_shared<M::OverlayParams>("NoticeOverlay", false, true, false)), noticeOverlay);
  EXPECT_EQ(ActiveOverlay(), "NoticeOverlay");
  EXPECT_TRUE(loadingOverlay->GetGameObject().ActiveSelf());  // not closed
}

TEST_F(ContentManagersTest, BadOpeningsAndDefinitionsAreReported) {
  // One faulty call with the log line it must produce; what names the case when an expectation
  // fails.
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* line;
  };
  M::PanelView& spare = *gamePanel;
  const std::vector<Case> cases{
      {"no parameters", [&] { panels->Initialize(nullptr); }, "Content Params could NOT be found!"},
      {"undefined type", [&] { panels->Open("Nowhere"); }, "Content Definition could NOT be found!"},
      {"new variation", [&] { panels->AddDefinition("GamePanel", spare, "Dark"); },
       "Variation Dark does not exist. Adding new."},
      {"defined type", [&] { panels->AddDefinition("GamePanel", spare); }, "GamePanel alreadys EXISTS in definitions!"},
      {"overlay click with none open", [&] { overlays->CloseButtonClicked(); }, "ActivePopupView is NULL!"},
      {"popup click with none open", [&] { popups->CloseButtonClicked(); }, "ActivePopupView is NULL!"},
  };
  for (const Case& c : cases) {
    // Cleared before each case, since the two click cases expect the same line and the first would
    // otherwise satisfy the second.
    logs.lines.clear();
    c.act();
    EXPECT_TRUE(logs.Contains(c.line)) << c.what;
    EXPECT_EQ(ActivePanel(), "") << c.what;
  }
  EXPECT_TRUE(panels->Variations.ContainsKey("Dark"));
  // Looking up an unknown type throws, whereas opening one only logs and leaves no panel open.
  EXPECT_THROW(panels->GetPanelView("Nowhere"), std::invalid_argument);
  EXPECT_EQ(panels->GetPanelView("GamePanel"), gamePanel);
  // The lookup by class is unambiguous here because the scene defines a single AnimatedPanel.
  EXPECT_EQ(panels->GetDefinition<AnimatedPanel>(), animatedPanel);
  EXPECT_EQ(popups->GetPopupView("A"), &Popup("A"));
}

TEST_F(ContentManagersTest, CloseAndDoRunsTheActionOnceAFixedStepAfterTheClose) {
  int runs = 0;
  panels->CloseAndDo([&] { ++runs; });  // nothing open: at once
  EXPECT_EQ(runs, 1);
  panels->Open("GamePanel");
  panels->CloseAndDo([&] { ++runs; });
  // The panel is already closing, but the action waits for the fixed step, so the count is still
  // 1.
  EXPECT_EQ(runs, 1);
  Frames(5);
  EXPECT_EQ(runs, 2);
  // Five more frames show that the action is not repeated.
  Frames(5);
  EXPECT_EQ(runs, 2);
}

// Adds the component that answers BackKey presses; the tests above run without it.
struct BackKeyTest : ContentManagersTest {
  BackKeyTest() {
    engine::GameObject& object = runtime.CreateObject("Navigation");
    object.AddComponent<TarvoNavigation::VelNavigation>();
  }
};

TEST_F(BackKeyTest, TwoPressesWithinASecondOnTheMainMenuQuit) {
  panels->Open("MainMenuPanel");
  engine::BackKey::Press();
  EXPECT_FALSE(runtime.IsQuitRequested());
  // Half a second lies within the one-second window, so the second press quits.
  Seconds(0.5);
  engine::BackKey::Press();
  EXPECT_TRUE(runtime.IsQuitRequested());
}

TEST_F(BackKeyTest, PressesFurtherApartOnlyRecordTheLatest) {
  panels->Open("MainMenuPanel");
  engine::BackKey::Press();
  // Too late to count as a pair, so this second press becomes the new first one.
  Seconds(1.5);
  engine::BackKey::Press();
  EXPECT_FALSE(runtime.IsQuitRequested());
  // The third press comes 0.9 s after the second but 2.4 s after the first, so it quits only
  // because the second press was recorded.
  Seconds(0.9);
  engine::BackKey::Press();
  EXPECT_TRUE(runtime.IsQuitRequested());
}

TEST_F(BackKeyTest, ClosesAPopupAndGoesBackToTheMainMenu) {
  panels->Open("GamePanel");
  popups->Open("A");
  // Lets the popup finish opening before the key is pressed.
  Seconds(0.35);
  engine::BackKey::Press();
  // One press does both: 0.3 s covers the popup's closing of about 0.2 s and the panel change with
  // its fixed step.
  Seconds(0.3);
  EXPECT_EQ(ActivePopup(), "");
  EXPECT_EQ(ActivePanel(), "MainMenuPanel");
  EXPECT_FALSE(runtime.IsQuitRequested());
}

// Where no main menu exists the panel on screen is the only way on: the back key must not close it.
TEST_F(BackKeyTest, WithoutAMainMenuThePanelStaysAndTwoPressesQuit) {
  // Asserted because with the definition still present the press would take the ordinary way back
  // to the main menu.
  ASSERT_TRUE(panels->Definitions().Remove("MainMenuPanel"));
  panels->Open("GamePanel");
  engine::BackKey::Press();
  Seconds(0.5);
  EXPECT_EQ(ActivePanel(), "GamePanel");
  // This line would appear if the handler had tried to open the missing main menu.
  EXPECT_FALSE(logs.Contains("Content Definition could NOT be found!"));
  EXPECT_FALSE(runtime.IsQuitRequested());
  engine::BackKey::Press();
  EXPECT_TRUE(runtime.IsQuitRequested());
  EXPECT_EQ(ActivePanel(), "GamePanel");
}

// Two presses in the same instant would quit on the main menu; with no panel open they do nothing.
TEST_F(BackKeyTest, DoesNothingWithoutAPanel) {
  engine::BackKey::Press();
  engine::BackKey::Press();
  EXPECT_FALSE(runtime.IsQuitRequested());
  EXPECT_EQ(ActivePanel(), "");
}

}  // namespace
