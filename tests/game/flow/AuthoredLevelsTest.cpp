/*
 * Loads the main scene's template from the source tree and looks for the expected component types
 * and panel path in its dumped text, without instantiating anything.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/screens/RegisterScreenComponents.h"
#include "navigation/RegisterNavigationComponents.h"
#include "tests/game/flow/FlowScene.h"

namespace {

using namespace flow_test;

struct AuthoredLevelsTest : FlowScene {
  AuthoredLevelsTest() {
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    TarvoNavigation::RegisterNavigationComponents();
    Game::Scripts::RegisterScreenComponents();
    const char* source = std::getenv("BW_SOURCE_DIR");
    engine::Assets::SetRoot(std::string(source == nullptr ? "." : source) + "/assets");
    // The base fixture has already pointed the assets at its temporary folder, so templates cached
    // under that root are dropped too.
    engine::Assets::ClearCache();
  }
};

TEST_F(AuthoredLevelsTest, TheMainSceneHoldsTheCoverTheControllersAndTheInGamePanel) {
  std::shared_ptr<const engine::Template> scene = engine::Assets::LoadTemplate("Scenes/Main");
  ASSERT_NE(scene, nullptr);
  const std::string text = scene->root.dump();
  // The quotes are part of the search: "GameController" in quotes is not satisfied by
  // "InGameController".
  for (const char* type : {"\"CrossfadeBehaviour\"", "\"InGameController\"", "\"GameController\"",
                           "Templates/Screens/InGamePanel", "\"InGamePanel\""})
    EXPECT_NE(text.find(type), std::string::npos) << type;
}

}  // namespace
