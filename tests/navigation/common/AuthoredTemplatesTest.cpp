#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Assets.h"
#include "engine/ui/UiComponents.h"
#include "navigation/RegisterNavigationComponents.h"
#include "navigation/common/RegisterCommonComponents.h"
#include "tests/navigation/common/CommonUiScene.h"

namespace common_ui_test {
namespace {

struct AuthoredTemplatesTest : CommonUiScene {
  AuthoredTemplatesTest() {
    engine::RegisterUiComponents();
    TarvoNavigation::RegisterNavigationComponents();
    Game::TarvoTemplates::UI::Common::Scripts::RegisterCommonComponents();
    const char* source = std::getenv("BW_SOURCE_DIR");
    engine::Assets::SetRoot(std::string(source == nullptr ? "." : source) + "/assets");
    engine::Assets::ClearCache();
  }
};

TEST_F(AuthoredTemplatesTest, EveryCommonTemplateBuildsAsItsViewHidden) {
  for (const char* name : {"LoadingOverlay", "NoInternetOverlay", "AdsNotReadyOverlay", "UpdateRequiredPopup",
                           "ConsentOverlay", "IDFAAuthorizationOverlay"}) {
    SCOPED_TRACE(name);
    std::string error;
    engine::GameObject* view = engine::Assets::Instantiate(std::string("Templates/Common/") + name, nullptr, &error);
    ASSERT_NE(view, nullptr) << error;
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_NE(view->GetComponent<M::ContentBase>(), nullptr);
  }
}

TEST_F(AuthoredTemplatesTest, ThePrePermissionOverlayIsWired) {
  std::string error;
  engine::GameObject* view = engine::Assets::Instantiate("Templates/Common/IDFAAuthorizationOverlay", nullptr, &error);
  ASSERT_NE(view, nullptr) << error;
  auto* overlay = view->GetComponent<Views::IDFAAuthorizationOverlay>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->HeaderText && overlay->DescriptionText && overlay->GlowImage);
  EXPECT_TRUE(overlay->LaterButton && overlay->AllowButton);
  auto* update = engine::Assets::Instantiate("Templates/Common/UpdateRequiredPopup", nullptr, &error)
                     ->GetComponent<Views::UpdateRequiredPopup>();
  ASSERT_NE(update, nullptr);
  EXPECT_TRUE(update->OkButton);
}

}  // namespace
}  // namespace common_ui_test
