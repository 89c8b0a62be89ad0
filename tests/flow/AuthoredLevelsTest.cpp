/*
 * Checks the authored levels and the main scene as assets, without playing them. The fixture
 * registers the component types that templates name, then points the asset root at the source
 * tree. The listed levels are instantiated, inspected and destroyed one at a time, while the main
 * scene is only loaded and searched as JSON text.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiComponents.h"
#include "game/flow/TimedLevelBehaviour.h"
#include "game/screens/RegisterScreenComponents.h"
#include "navigation/RegisterNavigationComponents.h"
#include "tests/flow/FlowScene.h"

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
    // Cleared after the root has changed, so templates cached under an earlier root are not
    // reused.
    engine::Assets::ClearCache();
  }
};

TEST_F(AuthoredLevelsTest, EveryLevelIsAVisibleLevelThatCompletes) {
  for (const char* path : {"Levels/Level_1", "Levels/Level_2", "Levels/Level_3"}) {
    SCOPED_TRACE(path);
    std::string error;
    engine::GameObject* level = engine::Assets::Instantiate(path, nullptr, &error);
    ASSERT_NE(level, nullptr) << error;
    auto* behaviour = level->GetComponentInChildren<S::TimedLevelBehaviour>(true);
    ASSERT_NE(behaviour, nullptr);
    // Only the delay's sign is checked; the level is not run to completion.
    EXPECT_GT(behaviour->CompleteDelay(), 0.0f);
    std::vector<engine::MeshRenderer*> shapes;
    level->GetComponentsInChildren(shapes);
    EXPECT_GE(shapes.size(), 3u);
    runtime.DestroyImmediate(*level);
  }
}

TEST_F(AuthoredLevelsTest, TheMainSceneHoldsTheCoverTheControllersAndTheInGamePanel) {
  std::shared_ptr<const engine::Template> scene = engine::Assets::LoadTemplate("Scenes/Main");
  ASSERT_NE(scene, nullptr);
  const std::string text = scene->root.dump();
  // The quotes matter: a bare GameController would also be found inside InGameController, and a
  // bare InGamePanel inside the panel's template path.
  for (const char* type : {"\"CrossfadeBehaviour\"", "\"InGameController\"", "\"GameController\"",
                           "Templates/Screens/InGamePanel", "\"InGamePanel\""})
    EXPECT_NE(text.find(type), std::string::npos) << type;
}

}  // namespace
