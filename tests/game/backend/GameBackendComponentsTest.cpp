// The game's backend controller as a scene names it: its fields fill the editor's game settings.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/backend/GameBackendComponents.h"
#include "game/backend/TavGmController.h"
#include "tests/support/backend/ControllerTestSupport.h"

namespace controller_test {
namespace {

using GameBackendComponentsTest = ControllerTest;

TEST_F(GameBackendComponentsTest, SceneFieldsFillTheEditorGameSettings) {
  // Templates name components by string, so the type must be registered before anything is
  // instantiated.
  TarvoGames::RegisterGameBackendComponents();
  const auto object = [](nlohmann::json gameSettings) {
    // The extra braces around the component make "components" an array of one object; without them
    // it would be a single object.
    return engine::Template{
        "Scene.json",
        {{"name", "TavGmController"}, {"components", {{{"type", "TavGmController"}, {"gameSettings", gameSettings}}}}}};
  };
  std::string error;
  engine::GameObject* made = engine::Assets::Instantiate(
      object({{"appStoreId", "id42"}, {"persistentProgressEnabled", true}, {"legacyMarketingEnabled", true}}), nullptr,
      &error);
  ASSERT_NE(made, nullptr) << error;
  const TarvoGM::GameSettings& read = made->GetComponent<TarvoGames::TavGmController>()->EditorGameSettings();
  EXPECT_EQ(read.AppStoreId, "id42");
  EXPECT_TRUE(read.PersistentProgressEnabled);
  // Not given in the template, so it keeps its default of false.
  EXPECT_FALSE(read.SubscriptionEnabled);
  EXPECT_TRUE(read.LegacyMarketingEnabled);
  // Destroyed at once, so the controller is gone before the failing cases run.
  runtime.DestroyImmediate(*made);

  // A misspelt or mistyped field is an asset error, not a silent default.
  for (const nlohmann::json& bad :
       {nlohmann::json{{"appStoreID", "x"}}, nlohmann::json{{"subscriptionEnabled", 1}}, nlohmann::json("id")}) {
    // Emptied so that the message found below belongs to this case.
    error.clear();
    // The three cases are a key that differs only in letter case, a number where a flag is
    // expected, and a string in place of the whole settings object.
    EXPECT_EQ(engine::Assets::Instantiate(object(bad), nullptr, &error), nullptr) << bad.dump();
    EXPECT_NE(error.find("gameSettings"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace controller_test
