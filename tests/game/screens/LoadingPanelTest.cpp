/*
 * Checks a loading panel under a panel manager in two ways: a bare view added in code, to count
 * what its closing reports, and the authored template, to see its title and moving bar. The
 * component types are registered and the asset root is set before either test body runs, because
 * the template can't be built without them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/screens/LoadingPanel.h"
#include "game/screens/RegisterScreenComponents.h"
#include "navigation/RegisterNavigationComponents.h"
#include "tests/navigation/NavigationScene.h"

namespace {

using namespace nav_test;

struct LoadingPanelTest : ::testing::Test, NavigationScene {
  LoadingPanelTest() {
    engine::RegisterUiComponents();
    TarvoNavigation::RegisterNavigationComponents();
    Game::Scripts::RegisterScreenComponents();
    // Without this environment variable the assets are looked up under the current directory, so
    // the tests then have to be started from the source root.
    const char* source = std::getenv("BW_SOURCE_DIR");
    engine::Assets::SetRoot(std::string(source == nullptr ? "." : source) + "/assets");
  }
};

TEST_F(LoadingPanelTest, ClosesOnceWithoutSuccess) {
  auto& view = AddView<Game::Scripts::LoadingPanel>(*panels, *panelsObject, "LoadingPanel");
  std::vector<bool> callbacks;
  auto params = std::make_shared<M::PanelParams>("LoadingPanel");
  params->CloseCallback = [&](bool success) { callbacks.push_back(success); };
  int closedEvents = 0;
  engine::Connection c = engine::Connect(view.Closed(), [&](bool) { ++closedEvents; });
  ASSERT_EQ(panels->Open(params), &view);
  EXPECT_TRUE(view.GetGameObject().ActiveSelf());
  // Both counts are checked before a frame has run, so the close is reported during this call. The
  // frames further down are for the switch to the next panel to finish.
  panels->ChangePanel("GamePanel");
  // The panel reports its own closing and the manager asks again: one report reaches the caller.
  EXPECT_EQ(callbacks, std::vector<bool>{false});
  EXPECT_EQ(closedEvents, 1);
  Frames(4);
  EXPECT_EQ(ActivePanel(), "GamePanel");
}

TEST_F(LoadingPanelTest, AuthoredPanelShowsTheTitleAndAMovingBar) {
  std::string error;
  engine::GameObject* panel = engine::Assets::Instantiate("Templates/Screens/LoadingPanel", panelsObject, &error);
  ASSERT_NE(panel, nullptr) << error;
  auto* view = panel->GetComponent<Game::Scripts::LoadingPanel>();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(panel->ActiveSelf());
  // The manager opens panels by name, so the instance has to be registered under that name first.
  panels->AddDefinition("LoadingPanel", *view);
  panels->Open("LoadingPanel");

  engine::GameObject* title = panel->Find("Title");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(title->GetComponent<engine::Text>(), nullptr);
  EXPECT_EQ(title->GetComponent<engine::Text>()->GetText(), "Boxwind");
  engine::GameObject* fill = panel->Find("Progress/Fill");
  ASSERT_NE(fill, nullptr);
  auto* rect = fill->GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  Frames(2);
  // Two widths half a second apart are compared instead of exact values, so the bar's speed can be
  // changed without breaking the test.
  const float early = rect->SizeDelta().x;
  Seconds(0.5);
  EXPECT_GT(rect->SizeDelta().x, early);  // the bar moves
}

}  // namespace
