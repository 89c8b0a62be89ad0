// navigation_popup_queue: a panel, and popups that wait their turn.
//
// Builds the panel and popup managers with hidden views in code (a game would author them in a
// scene), opens a panel, queues two popups and closes them one by one. The second popup opens
// by itself once the first is closed.
#include <cstdio>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "navigation/PanelManager.h"
#include "navigation/PopupManager.h"
#include "navigation/models/NavigationType.h"
#include "navigation/models/PanelView.h"
#include "navigation/models/PopupView.h"

namespace M = TarvoNavigation::Models;

namespace {

constexpr double kFrame = 0.02;

// A game's popups derive from PopupView; this one adds nothing.
class SimplePopup : public M::PopupView {};

// A view starts hidden; its manager shows it when its content type is opened.
template <class View>
void AddView(engine::Runtime& runtime, M::ContentManagerBase& manager, engine::GameObject& parent,
             const std::string& type) {
  engine::GameObject& object = runtime.CreateObject(type, &parent);
  object.SetActive(false);
  manager.AddDefinition(type, object.AddComponent<View>());
}

std::string Active(const M::ContentManagerBase& manager) {
  return manager.ActiveView() ? manager.ActiveView()->ContentType : "(none)";
}

void Settle(engine::Runtime& runtime, double seconds) {
  runtime.StepFrames(static_cast<int>(seconds / kFrame), kFrame);
}

}  // namespace

int main() {
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  engine::GameObject& ui = runtime.CreateObject("UI");
  ui.AddComponent<engine::Canvas>();
  engine::GameObject& panelRoot = runtime.CreateObject("Panels", &ui);
  auto& panels = panelRoot.AddComponent<TarvoNavigation::PanelManager>();
  engine::GameObject& popupRoot = runtime.CreateObject("Popups", &ui);
  popupRoot.AddComponent<engine::Canvas>().SetSortingOrder(10);
  auto& popups = popupRoot.AddComponent<TarvoNavigation::PopupManager>();

  AddView<M::PanelView>(runtime, panels, panelRoot, "MenuPanel");
  AddView<SimplePopup>(runtime, popups, popupRoot, "DailyGiftPopup");
  AddView<SimplePopup>(runtime, popups, popupRoot, "RateUsPopup");
  runtime.Step(kFrame);  // the managers start

  panels.ChangePanel("MenuPanel");
  popups.Register("DailyGiftPopup", M::NavigationType::Queue);
  popups.Register("RateUsPopup", M::NavigationType::Queue);
  Settle(runtime, 0.5);
  std::printf("panel: %s, popup: %s, waiting: %zu\n", Active(panels).c_str(), Active(popups).c_str(),
              popups.WaitList().Count());
  const bool firstShown = Active(popups) == "DailyGiftPopup";

  popups.Close();  // the player closes the gift popup; the next one in the queue follows
  Settle(runtime, 0.5);
  std::printf("after closing: popup %s\n", Active(popups).c_str());
  const bool secondShown = Active(popups) == "RateUsPopup";

  popups.Close();
  Settle(runtime, 0.5);
  std::printf("after closing again: popup %s\n", Active(popups).c_str());
  return firstShown && secondShown && Active(popups) == "(none)" ? 0 : 1;
}
