/*
 * Loads the shared overlay and popup templates from the asset folder and checks that they come up
 * hidden, carry the expected view component and have their references filled in. The second
 * fixture puts the consent notice on a screen of fixed size and taps it: link rectangles from the
 * text give the tap points, pointer samples go through the event system, and a replacement URL
 * opener records the addresses. Asset root, screen size, pointer queue and URL opener are shared
 * engine state, so the fixtures set them up before a test body runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/platform/Device.h"
#include "engine/render/PointerInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiComponents.h"
#include "navigation/common/ConsentOverlay.h"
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
    // With BW_SOURCE_DIR unset the root becomes "./assets", so the tests then have to be started
    // from the source directory.
    engine::Assets::SetRoot(std::string(source == nullptr ? "." : source) + "/assets");
    // Cached assets could otherwise carry over from an earlier test in the same process.
    engine::Assets::ClearCache();
  }
};

TEST_F(AuthoredTemplatesTest, EveryCommonTemplateBuildsAsItsViewHidden) {
  for (const char* name : {"LoadingOverlay", "NoInternetOverlay", "AdsNotReadyOverlay", "UpdateRequiredPopup",
                           "ConsentOverlay", "IDFAAuthorizationOverlay"}) {
    SCOPED_TRACE(name);
    std::string error;
    engine::GameObject* view = engine::Assets::Instantiate(std::string("Templates/Common/") + name, nullptr, &error);
    // A template that fails to load ends the whole test here, because the checks below dereference
    // the view; the trace names the template.
    ASSERT_NE(view, nullptr) << error;
    EXPECT_FALSE(view->ActiveSelf());
    // Asking for the base class lets one check serve all six templates, whatever concrete view
    // each one carries.
    EXPECT_NE(view->GetComponent<M::ContentBase>(), nullptr);
  }
}

TEST_F(AuthoredTemplatesTest, ThePrePermissionOverlayIsWired) {
  std::string error;
  engine::GameObject* view = engine::Assets::Instantiate("Templates/Common/IDFAAuthorizationOverlay", nullptr, &error);
  ASSERT_NE(view, nullptr) << error;
  auto* overlay = view->GetComponent<Views::IDFAAuthorizationOverlay>();
  ASSERT_NE(overlay, nullptr);
  // The references convert to bool, so one left empty in the template fails here rather than when
  // the overlay is first opened.
  EXPECT_TRUE(overlay->HeaderText && overlay->DescriptionText && overlay->GlowImage);
  EXPECT_TRUE(overlay->LaterButton && overlay->AllowButton);
  auto* update = engine::Assets::Instantiate("Templates/Common/UpdateRequiredPopup", nullptr, &error)
                     ->GetComponent<Views::UpdateRequiredPopup>();
  ASSERT_NE(update, nullptr);
  EXPECT_TRUE(update->OkButton);
}

// The authored privacy notice on a screen, with a stand-in in place of the browser.
struct ConsentNoticeTest : AuthoredTemplatesTest {
  ConsentNoticeTest() {
    // Tap points are in pixels of this screen, so the fixed point (540, 1200) used below lies on
    // its vertical centre line, 1080 / 2.
    engine::Screen::SetSize(1080, 1920);
    engine::PointerInput::Clear();
    // The lambda holds this fixture's address, which is why the destructor must take the opener
    // out again before the fixture is gone.
    engine::Device::SetUrlOpenerStandIn([this](const std::string& url) { opened.push_back(url); });
    engine::GameObject& canvas = runtime.CreateObject("ConsentCanvas");
    canvas.AddComponent<engine::Canvas>();
    std::string error;
    engine::GameObject* view = engine::Assets::Instantiate("Templates/Common/ConsentOverlay", &canvas, &error);
    EXPECT_NE(view, nullptr) << error;
    // A constructor cannot use the ASSERT macros, so a failed load leaves notice null and the test
    // body checks it before use.
    if (view == nullptr) return;
    // The template arrives hidden. It is shown and stepped one frame before the test asks the text
    // for its link rectangles.
    view->SetActive(true);
    runtime.Step(kFrame);
    notice = view->GetComponent<Views::ConsentOverlay>();
  }
  ~ConsentNoticeTest() override {
    engine::Device::SetUrlOpenerStandIn(nullptr);
    engine::PointerInput::Clear();
  }

  // The screen corners of a rectangle of the notice text's link to address (one per line it takes).
  std::array<glm::vec2, 4> LinkCorners(const std::string& address, std::size_t piece = 0) const {
    const engine::Text& text = *notice->LinkText.Get();
    for (const engine::TextLink& link : text.Links()) {
      if (link.id != address) continue;
      // A link that wraps has one rectangle per line, so piece 0 is its first line and piece 1 its
      // second.
      const std::vector<engine::UiRect> pieces = text.LinkRects(link);
      if (piece >= pieces.size()) break;
      return pieces[piece].ScreenCorners();
    }
    // Reached both for an unknown address and for a piece number past the last line. The failure
    // is non-fatal, since a function that returns a value cannot use ASSERT, and the caller goes
    // on with default corners.
    ADD_FAILURE() << "no piece " << piece << " of a link to " << address << " on screen";
    return {};
  }
  // Corners 0 and 2 are diagonal opposites, so their average is the centre: (100, 200) and (300,
  // 240) give (200, 220).
  static glm::vec2 Middle(const std::array<glm::vec2, 4>& corners) { return (corners[0] + corners[2]) * 0.5f; }
  // Queues a press and a release of pointer 0 at the same point, then handles both in one call, so
  // the effect of the tap is visible as soon as this returns.
  static void Tap(glm::vec2 at) {
    engine::PointerInput::Push(engine::PointerSample{0, engine::PointerSample::Down, at, 0.0});
    engine::PointerInput::Push(engine::PointerSample{0, engine::PointerSample::Up, at, 0.0});
    engine::EventSystem::ProcessPointerInput();
  }

  Views::ConsentOverlay* notice = nullptr;
  std::vector<std::string> opened;
};

TEST_F(ConsentNoticeTest, ATapOnALinksWordsOpensItsAddressAndNowhereElse) {
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->LinkText);
  constexpr const char* privacy = "https://boxwind.example/privacy";
  constexpr const char* terms = "https://boxwind.example/terms";
  const auto privacyCorners = LinkCorners(privacy);
  const glm::vec2 onPrivacy = Middle(privacyCorners);
  const auto termsCorners = LinkCorners(terms);
  const glm::vec2 onTerms = Middle(termsCorners);

  Tap(onPrivacy);
  EXPECT_EQ(opened, std::vector<std::string>{privacy});
  Tap(onTerms);
  // The list keeps growing across taps, so this also proves that the second tap opened exactly one
  // address. The extra parentheses keep the macro from splitting its arguments at the comma inside
  // the braces.
  EXPECT_EQ(opened, (std::vector<std::string>{privacy, terms}));
  // The notice breaks "privacy policy" over two lines; the words on the second are the link too.
  Tap(Middle(LinkCorners(privacy, 1)));
  EXPECT_EQ(opened, (std::vector<std::string>{privacy, terms, privacy}));

  // On the word before a link, below a link's line, and on the title: the notice's text or card.
  opened.clear();
  // Taking the smaller coordinate of two diagonal corners finds the edge without relying on which
  // corner comes first. Screen y grows upwards here, so the smaller y is the bottom edge and
  // subtracting 5 moves below it.
  const float privacyLeft = std::min(privacyCorners[0].x, privacyCorners[2].x);
  const float termsBottom = std::min(termsCorners[0].y, termsCorners[2].y);
  for (glm::vec2 away :
       {glm::vec2(privacyLeft - 30, onPrivacy.y), glm::vec2(onTerms.x, termsBottom - 5), glm::vec2(540, 1200)}) {
    SCOPED_TRACE(testing::Message() << away.x << ", " << away.y);
    Tap(away);
    EXPECT_TRUE(opened.empty());
    // Emptied again so that one point that wrongly opens a link does not fail the points after it
    // too.
    opened.clear();
  }
}

}  // namespace
}  // namespace common_ui_test
