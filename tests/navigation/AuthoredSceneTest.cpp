/*
 * Builds the navigation managers from scene JSON and checks that their fields arrive as authored,
 * or that the whole scene is refused. The scene is a single JSON tree, instantiated through the
 * asset loader once the component types are registered. The first test reads the values back
 * through the live managers; the second damages one field at a time and expects an error that
 * names it.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/ui/UiComponents.h"
#include "navigation/BlackenManager.h"
#include "navigation/Nav.h"
#include "navigation/PanelManager.h"
#include "navigation/PopupManager.h"
#include "navigation/RegisterNavigationComponents.h"
#include "tests/support/LogCapture.h"

namespace {

// The navigation part of a first scene, as the editor writes it.
nlohmann::json Scene() {
  // A value such as "@menu" refers to the object whose id is "menu". Several fields are parallel
  // lists matched by position: contentTypes with views, keys with values in panelBlacklist, and
  // nonBlockedObjects with nonBlockedContentTypes. A change to one list needs the same change in
  // its partner.
  return nlohmann::json::parse(R"({
    "name": "UI", "components": [ { "type": "Canvas" } ],
    "children": [
      { "name": "Panels", "components": [ { "type": "PanelManager", "contentTypes": ["Menu"], "views": ["@menu"] } ],
        "children": [ { "name": "Menu", "id": "menu", "active": false, "components": [ { "type": "PanelView" } ] } ] },
      { "name": "Popups", "id": "popups",
        "components": [ { "type": "Canvas", "sortingOrder": 30, "overrideSorting": true },
                        { "type": "PopupManager", "noDuplicates": ["Rate"], "popupsWithTransparentBackground": ["Tip"],
                          "panelBlacklist": { "keys": ["Menu"], "values": [["Rate", "Shop"]] } } ] },
      { "name": "Overlays", "id": "overlays", "components": [ { "type": "OverlayManager" } ] },
      { "name": "Coins", "id": "coins" },
      { "name": "Dim", "id": "dim", "active": false, "components": [ { "type": "Image", "color": [0, 0, 0, 0.5] } ] },
      { "name": "Blacken", "components": [ { "type": "BlackenManager", "popupRoot": "@popups", "overlayRoot": "@overlays",
          "background": "@dim", "nonBlockedObjects": ["@coins"], "nonBlockedContentTypes": [["Rate"]] } ] }
    ] })");
}

struct AuthoredSceneTest : ::testing::Test {
  // Both registrations must come before Build, since the scene names its components by type and
  // these names have to be known when it is instantiated.
  AuthoredSceneTest() {
    engine::RegisterUiComponents();
    TarvoNavigation::RegisterNavigationComponents();
  }
  engine::GameObject* Build(const nlohmann::json& root, std::string* error) {
    return engine::Assets::Instantiate(engine::Template{"Main.json", root}, nullptr, error);
  }
  testing_support::LogCapture logs;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

TEST_F(AuthoredSceneTest, ManagersReadTheirEditorData) {
  std::string error;
  ASSERT_NE(Build(Scene(), &error), nullptr) << error;
  runtime.Step(0.01);
  TarvoNavigation::PanelManager* panels = TarvoNavigation::Nav::Panel();
  TarvoNavigation::PopupManager* popups = TarvoNavigation::Nav::Popup();
  ASSERT_NE(panels, nullptr);
  ASSERT_NE(popups, nullptr);
  // Menu has to be the open panel before the blacklist is asked further down, because the authored
  // list bars Rate and Shop for that panel.
  ASSERT_NE(panels->Open("Menu"), nullptr);
  EXPECT_EQ(panels->GetDefinition<TarvoNavigation::Models::PanelView>(), panels->ActiveView());
  EXPECT_EQ(popups->NoDuplicates.List, std::vector<std::string>{"Rate"});
  EXPECT_EQ(popups->PopupsWithTransparentBackground, std::vector<std::string>{"Tip"});
  ASSERT_NE(popups->PanelBlackList.Find("Menu"), nullptr);
  EXPECT_EQ(popups->PanelBlackList.Find("Menu")->List, (std::vector<std::string>{"Rate", "Shop"}));
  const TarvoNavigation::Models::PopupParams rate("Rate");
  EXPECT_TRUE(popups->IsBlacklisted(&rate));
  // The Popups canvas is authored with sorting order 30, and the manager's current order is 5
  // above it.
  EXPECT_EQ(popups->CurrentOrder(), 35);

  auto* blacken = runtime.FindObjectOfType<TarvoNavigation::BlackenManager>();
  ASSERT_NE(blacken, nullptr);
  ASSERT_EQ(blacken->NonBlockedObjects().size(), 1u);
  // Coins sits directly under the root, so the parent remembered for it is UI.
  EXPECT_EQ(blacken->NonBlockedObjects()[0].OriginalParent->Name(), "UI");
  // The alpha is the fourth number of the Dim image's authored colour.
  EXPECT_FLOAT_EQ(blacken->InitialAlpha(), 0.5f);
}

TEST_F(AuthoredSceneTest, MalformedEditorDataIsRefusedWithTheField) {
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* field;
  };
  // In turn: a plain name where a list of names belongs, two keys with one list, no view for the
  // content type Menu, and no content types for the one object that is not blocked. The pointers
  // count children from 0, so a new child in the scene can shift them.
  const std::vector<Case> cases{
      {"/children/1/components/1/panelBlacklist", nlohmann::json{{"keys", {"Menu"}}, {"values", {"Rate"}}},
       "panelBlacklist"},
      {"/children/1/components/1/panelBlacklist", nlohmann::json{{"keys", {"Menu", "Shop"}}, {"values", {{"Rate"}}}},
       "panelBlacklist"},
      {"/children/0/components/0/views", nlohmann::json::array(), "views"},
      {"/children/5/components/0/nonBlockedContentTypes", nlohmann::json::array(), "nonBlockedContentTypes"},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case, so the damage from the previous one does not carry over and
    // hide which field was refused.
    nlohmann::json scene = Scene();
    scene[nlohmann::json::json_pointer(c.pointer)] = c.value;
    std::string error;
    EXPECT_EQ(Build(scene, &error), nullptr) << c.pointer;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
    // A refused scene must leave nothing behind, so no root object may exist, not even a partly
    // built one.
    EXPECT_EQ(runtime.RootCount(), 0u) << c.pointer;
  }
}

}  // namespace
