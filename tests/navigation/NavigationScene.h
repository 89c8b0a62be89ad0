/*
 * Gives a fixture its own runtime with panel, popup and overlay managers and their views. The
 * constructor builds the object tree, registers each view with its manager and runs one frame, so
 * tests begin with started managers and nothing open. A test then calls the managers, moves time
 * on with Seconds, Frames or FramesUntil, and reads the outcome through the Active helpers, the
 * captured log or the views themselves. Time stands still between those calls, so results right
 * after a call show what happened within it.
 */
#pragma once
// A small navigation scene built in code: the three managers with hidden views, a dimming layer
// and a virtual clock that tests step by hand.
#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/log/TavLog.h"
#include "navigation/BlackenManager.h"
#include "navigation/Nav.h"
#include "navigation/OverlayManager.h"
#include "navigation/PanelManager.h"
#include "navigation/PopupManager.h"
#include "navigation/models/IPanelAnimationsHandler.h"
#include "navigation/models/OverlayView.h"
#include "navigation/models/PanelView.h"
#include "navigation/models/PopupView.h"
#include "tests/support/LogCapture.h"

namespace nav_test {

namespace M = TarvoNavigation::Models;

// Seconds per frame. Two frames make up the fixed step of 0.02 s that several tests count with.
constexpr double kFrame = 0.01;

class TestPopup : public M::PopupView {
 public:
  void Restore(std::any info) override {
    // The copy must come first: once info has been moved into the base call, its content is
    // unspecified.
    restoreInfo = info;
    PopupView::Restore(std::move(info));
  }
  std::any restoreInfo;
};

// A panel that plays its own intro; popups wait for it.
class AnimatedPanel : public M::PanelView, public M::IPanelAnimationsHandler {
 public:
  engine::Event<bool>& AllAnimationsFinished() override { return _finished; }
  bool IsAnimationsFinished() const override { return _done; }
  // The flag is set before the event is raised, so a listener that asks IsAnimationsFinished from
  // its callback already gets true, as does anyone who asks later.
  void Finish() {
    _done = true;
    _finished.Raise(true);
  }

 private:
  engine::Event<bool> _finished;
  bool _done = false;
};

struct NavigationScene {
  NavigationScene() {
    TarvoLog::TavLog::SetIsDebugModeOn(true);
    engine::GameObject& canvasRoot = runtime.CreateObject("UI");
    canvasRoot.AddComponent<engine::Canvas>();

    panelsObject = &runtime.CreateObject("Panels", &canvasRoot);
    panels = &panelsObject->AddComponent<TarvoNavigation::PanelManager>();
    popupsObject = &runtime.CreateObject("Popups", &canvasRoot);
    popupsObject->AddComponent<engine::Canvas>().SetSortingOrder(10);
    popups = &popupsObject->AddComponent<TarvoNavigation::PopupManager>();
    overlaysObject = &runtime.CreateObject("Overlays", &canvasRoot);
    overlays = &overlaysObject->AddComponent<TarvoNavigation::OverlayManager>();

    mainMenu = &AddView<M::PanelView>(*panels, *panelsObject, "MainMenuPanel");
    gamePanel = &AddView<M::PanelView>(*panels, *panelsObject, "GamePanel");
    animatedPanel = &AddView<AnimatedPanel>(*panels, *panelsObject, "AnimatedPanel");
    for (const char* type : {"A", "B", "C"}) {
      TestPopup& popup = AddView<TestPopup>(*popups, *popupsObject, type);
      // Popups and the notice overlay get a close button; the loading overlay has none.
      popup.CloseButton().Button = &AddCloseButton(popup.GetGameObject());
      popupViews.push_back(&popup);
    }
    loadingOverlay = &AddView<M::OverlayView>(*overlays, *overlaysObject, "LoadingOverlay");
    noticeOverlay = &AddView<M::OverlayView>(*overlays, *overlaysObject, "NoticeOverlay");
    noticeOverlay->CloseButton().Button = &AddCloseButton(noticeOverlay->GetGameObject());
    runtime.Step(kFrame);  // Start of the managers
  }
  // The debug mode is set through a static call and not on an object of this scene, so it is
  // switched off again for tests that run later.
  ~NavigationScene() { TarvoLog::TavLog::SetIsDebugModeOn(false); }

  template <class T>
  T& AddView(M::ContentManagerBase& manager, engine::GameObject& parent, const std::string& type) {
    engine::GameObject& object = runtime.CreateObject(type, &parent);
    // Made inactive before the component is added, so the view starts out hidden and is shown when
    // its manager opens it.
    object.SetActive(false);
    T& view = object.AddComponent<T>();
    manager.AddDefinition(type, view);
    return view;
  }

  engine::Button& AddCloseButton(engine::GameObject& view) {
    engine::GameObject& object = runtime.CreateObject("Close", &view);
    object.AddComponent<engine::Image>();
    return object.AddComponent<engine::Button>();
  }

  // Finds the view by object name, which works because AddView names the object after its content
  // type. An unknown type throws, so a misspelt name cannot pass as a missing popup.
  TestPopup& Popup(const std::string& type) {
    for (TestPopup* popup : popupViews)
      if (popup->GetGameObject().Name() == type) return *popup;
    throw std::logic_error("no popup " + type);
  }
  // An empty string means that no view is active; the two helpers below follow the same rule.
  std::string ActivePopup() const { return popups->ActiveView() ? popups->ActiveView()->ContentType : ""; }
  std::string ActivePanel() const { return panels->ActiveView() ? panels->ActiveView()->ContentType : ""; }
  std::string ActiveOverlay() const { return overlays->ActiveView() ? overlays->ActiveView()->ContentType : ""; }
  // Rounds to the nearest frame, so 0.27 s becomes 27 frames. The cast alone would lose a frame
  // whenever the division lands just below a whole number.
  void Seconds(double seconds) { runtime.StepFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
  void Frames(int frames) { runtime.StepFrames(frames, kFrame); }
  // Runs frames until the condition holds; the number of frames it took, or -1.
  template <class F>
  int FramesUntil(F condition, int limit = 500) {
    // The condition is tested before the first step, so 0 means it held already. The default limit
    // amounts to about 5 s of virtual time.
    for (int i = 0; i <= limit; ++i) {
      if (condition()) return i;
      runtime.Step(kFrame);
    }
    return -1;
  }

  // Declared before the runtime, so the capture is constructed first and destroyed last, and is in
  // place for the whole life of the scene's objects.
  testing_support::LogCapture logs;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  // These pointers refer to objects and components created through the runtime and own nothing;
  // they are filled in by the constructor.
  engine::GameObject* panelsObject = nullptr;
  engine::GameObject* popupsObject = nullptr;
  engine::GameObject* overlaysObject = nullptr;
  TarvoNavigation::PanelManager* panels = nullptr;
  TarvoNavigation::PopupManager* popups = nullptr;
  TarvoNavigation::OverlayManager* overlays = nullptr;
  M::PanelView* mainMenu = nullptr;
  M::PanelView* gamePanel = nullptr;
  AnimatedPanel* animatedPanel = nullptr;
  std::vector<TestPopup*> popupViews;
  M::OverlayView* loadingOverlay = nullptr;
  M::OverlayView* noticeOverlay = nullptr;
};

}  // namespace nav_test
