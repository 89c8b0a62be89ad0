#include "navigation/Nav.h"

#include <cstdint>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "navigation/OverlayManager.h"
#include "navigation/PanelManager.h"
#include "navigation/PopupManager.h"
#include "navigation/models/CommonContentTypes.h"

namespace TarvoNavigation {
namespace {

template <class T>
T* Find(engine::Ref<T>& cached) {
  if (T* live = cached.Get(); live != nullptr && !live->IsDestroyPending()) return live;
  cached = nullptr;
  if (!engine::Runtime::Exists()) return nullptr;
  for (T* candidate : engine::Runtime::Current().FindObjectsOfType<T>())
    if (!candidate->IsDestroyPending() && !candidate->GetGameObject().IsDestroyPending()) {
      cached = candidate;
      break;
    }
  return cached.Get();
}

engine::Ref<PanelManager> g_panel;
engine::Ref<PopupManager> g_popup;
engine::Ref<OverlayManager> g_overlay;

// The last press that asked to quit, on the real-time clock. It belongs to the panel manager it
// was made on: a new scene (or a new runtime, whose clock starts again) starts without one.
struct QuitRequest {
  std::uint64_t panelManager = 0;
  double at = -std::numeric_limits<double>::infinity();
} g_lastQuitRequest;

}  // namespace

PanelManager* Nav::Panel() { return Find(g_panel); }
PopupManager* Nav::Popup() { return Find(g_popup); }
OverlayManager* Nav::Overlay() { return Find(g_overlay); }

void Nav::HandleEscapeButton() {
  if (TarvoNavigation::PopupManager* popups = Popup()) {
    if (Models::PopupView* popup = popups->ActivePopupView(); popup != nullptr && popup->CloseButton().Exists())
      popups->Close();
  }
  TarvoNavigation::PanelManager* panels = Panel();
  if (panels == nullptr || panels->ActiveView() == nullptr) return;
  // A game without a main menu (this one: the level cycle is the whole game) has nowhere to go
  // back to: leaving its panel would strand the player on a level with no screen at all, so the
  // active panel counts as the last one and the back key asks twice before quitting.
  const bool hasMainMenu = panels->GetDefinition(Models::CommonContentTypes::MainMenuPanel) != nullptr;
  if (hasMainMenu && !panels->CompareActiveContentType(Models::CommonContentTypes::MainMenuPanel)) {
    panels->ChangePanel(Models::CommonContentTypes::MainMenuPanel);
    return;
  }
  const double now = engine::Time::RealtimeSinceStartup();
  if (g_lastQuitRequest.panelManager == panels->InstanceId() && now - g_lastQuitRequest.at < QuitConfirmSeconds) {
    engine::Runtime::Current().Quit();
    return;
  }
  g_lastQuitRequest = {panels->InstanceId(), now};
}

}  // namespace TarvoNavigation
