/*
 * Builds a small UI by hand in a virtual-time runtime: one canvas, a popup and an overlay manager
 * with their views registered by content type, and the common UI controller. Tests open views
 * through the managers or by raising signals, advance time with Seconds, and read the active view
 * back by its type name. The settings store and service context are process-wide, so the fixture
 * replaces or resets them on entry and again on exit.
 */
#pragma once
// The popup and overlay managers with the shared views, an in-memory settings store, a fresh
// backend facade and a virtual clock that tests step by hand.
#include <gtest/gtest.h>

#include <string>

#include "foundation/utils/ServiceContext.h"
#include "backend/controller/TavGmControllerBase.h"
#include "backend/core/TavGm.h"
#include "backend/tracking/TavGmIDFAController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/log/TavLog.h"
#include "navigation/OverlayManager.h"
#include "navigation/PopupManager.h"
#include "navigation/common/AdsNotReadyOverlay.h"
#include "navigation/common/CommonUiController.h"
#include "navigation/common/IDFAAuthorizationOverlay.h"
#include "navigation/common/LoadingOverlay.h"
#include "navigation/common/NoInternetOverlay.h"
#include "navigation/common/UpdateRequiredPopup.h"
#include "navigation/models/PopupView.h"
#include "tests/support/LogCapture.h"

namespace common_ui_test {

namespace Views = Game::TarvoTemplates::UI::Common::Scripts::Views;
namespace M = TarvoNavigation::Models;

constexpr double kFrame = 0.01;

class PlainPopup : public M::PopupView {};
// The alpha of 0.7 is deliberately not 1: a test can then tell the starting glow from a faded one
// and from the full opacity set when the glow stops.
inline const glm::vec4 kGlowColor{0.2f, 0.8f, 0.4f, 0.7f};

struct CommonUiScene : ::testing::Test {
  CommonUiScene() {
    TarvoUtils::ServiceContext::Reset();
    // The swap hands back the store that was installed before. It is kept for the destructor, so
    // show counts written by a test never reach it.
    _previousStore = engine::SetSettings(engine::SettingsStore::OpenInMemory());
    TarvoLog::TavLog::SetIsDebugModeOn(true);

    engine::GameObject& canvas = runtime.CreateObject("UI");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& popupsObject = runtime.CreateObject("Popups", &canvas);
    popups = &popupsObject.AddComponent<TarvoNavigation::PopupManager>();
    engine::GameObject& overlaysObject = runtime.CreateObject("Overlays", &canvas);
    overlays = &overlaysObject.AddComponent<TarvoNavigation::OverlayManager>();

    for (const char* type : {"A", "B"}) AddView<PlainPopup>(*popups, popupsObject, type);
    updatePopup = &AddView<Views::UpdateRequiredPopup>(*popups, popupsObject, "UpdateRequiredPopup");
    loading = &AddView<Views::LoadingOverlay>(*overlays, overlaysObject, "LoadingOverlay");
    noInternet = &AddView<Views::NoInternetOverlay>(*overlays, overlaysObject, "NoInternetOverlay");
    adsNotReady = &AddView<Game::TarvoTemplates::UI::Ad::Scripts::Views::AdsNotReadyOverlay>(*overlays, overlaysObject,
                                                                                             "AdsNotReadyOverlay");
    idfa = &AddView<Views::IDFAAuthorizationOverlay>(*overlays, overlaysObject, "IDFAAuthorizationOverlay");
    engine::GameObject& idfaObject = idfa->GetGameObject();
    // The view's references are filled by hand here, in place of an authored template, and before
    // the first frame is stepped.
    idfa->HeaderText = &runtime.CreateObject("Header", &idfaObject).AddComponent<engine::Text>();
    idfa->DescriptionText = &runtime.CreateObject("Description", &idfaObject).AddComponent<engine::Text>();
    idfa->LaterButton = &AddButton(idfaObject, "Later");
    idfa->AllowButton = &AddButton(idfaObject, "Allow");
    engine::Image& glow = runtime.CreateObject("Glow", &idfaObject).AddComponent<engine::Image>();
    glow.SetColor(kGlowColor);
    idfa->GlowImage = &glow;

    controller = &runtime.CreateObject("CommonUi")
                      .AddComponent<Game::TarvoTemplates::UI::Common::Scripts::Controllers::CommonUiController>();
    runtime.Step(kFrame);  // Start of the managers and the controller
  }
  // This body runs before the members are destroyed, so the runtime and its objects are still
  // alive while the services are reset and the old store is put back. Teardown code in a view
  // therefore sees the previous settings, not the in-memory ones.
  ~CommonUiScene() override {
    TarvoLog::TavLog::SetIsDebugModeOn(false);
    TarvoUtils::ServiceContext::Reset();
    engine::SetSettings(std::move(_previousStore));
  }

  template <class T>
  T& AddView(M::ContentManagerBase& manager, engine::GameObject& parent, const std::string& type) {
    engine::GameObject& object = runtime.CreateObject(type, &parent);
    // Hidden before the view component is added, so the view starts out inactive, as the authored
    // templates do, and shows only once its manager opens it.
    object.SetActive(false);
    T& view = object.AddComponent<T>();
    // The type string is the key that tests later pass to Open or Register, and it also names the
    // object.
    manager.AddDefinition(type, view);
    return view;
  }
  engine::Button& AddButton(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& object = runtime.CreateObject(name, &parent);
    object.AddComponent<engine::Image>();
    return object.AddComponent<engine::Button>();
  }

  // Gives a string even when nothing is open, so tests can compare without checking for a null
  // view first.
  std::string ActiveOverlay() const { return overlays->ActiveView() ? overlays->ActiveView()->ContentType : ""; }
  std::string ActivePopup() const { return popups->ActiveView() ? popups->ActiveView()->ContentType : ""; }
  // Adding 0.5 rounds to the nearest frame before the cast cuts off the fraction: 0.5 s gives 50.5
  // and so 50 frames, even if the division lands slightly under a whole number.
  void Seconds(double seconds) { runtime.StepFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

  // Declared before the runtime and so destroyed after it, which keeps the capture in place while
  // the runtime's objects go away.
  testing_support::LogCapture logs;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  TarvoNavigation::PopupManager* popups = nullptr;
  TarvoNavigation::OverlayManager* overlays = nullptr;
  Views::UpdateRequiredPopup* updatePopup = nullptr;
  Views::LoadingOverlay* loading = nullptr;
  Views::NoInternetOverlay* noInternet = nullptr;
  Game::TarvoTemplates::UI::Ad::Scripts::Views::AdsNotReadyOverlay* adsNotReady = nullptr;
  Views::IDFAAuthorizationOverlay* idfa = nullptr;
  Game::TarvoTemplates::UI::Common::Scripts::Controllers::CommonUiController* controller = nullptr;

 private:
  std::unique_ptr<engine::SettingsStore> _previousStore;
};

}  // namespace common_ui_test
