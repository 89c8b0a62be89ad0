/*
 * Opens and closes overlays on top of the shared content manager. Open() by name refuses while
 * something is active, then joins the params form, which has Initialize() supply the view and
 * passes it the params. Closing is asked of the active view; ContentClosed() notes that view as
 * the previous one and leaves the rest to the base class.
 */
#include "navigation/OverlayManager.h"

#include <fmt/format.h>

namespace TarvoNavigation {

Models::OverlayView* OverlayManager::Open(const std::string& contentType) {
  if (Models::ContentBase* active = ActiveView()) {
    _log.Error(
        fmt::format("Can NOT open {0} overlay because {1} is ALREADY active!", contentType, active->ContentType));
    return nullptr;
  }
  return Open(std::make_shared<Models::OverlayParams>(contentType, false, true, true));
}

Models::OverlayView* OverlayManager::Open(Models::OverlayParamsPtr params) {
  if (params) {
    _log.Debug("Opening Overlay: " + params->ContentType);
    if (Models::ContentBase* definition = GetDefinition(params->ContentType);
        definition != nullptr && dynamic_cast<Models::OverlayView*>(definition) == nullptr) {
      _log.Error(params->ContentType + " is not an overlay view!");
      return nullptr;
    }
  }
  // The cast is unchecked: the test above has turned away a definition of another type. Null
  // params and undefined content types skip that test and reach Initialize(), whose null result
  // ends the call.
  auto* overlay = static_cast<Models::OverlayView*>(Initialize(params));
  if (overlay == nullptr) return nullptr;
  overlay->OpenOverlay(std::move(params));
  return overlay;
}

Models::OverlayView* OverlayManager::GetOverlayView(const std::string& contentType) {
  return dynamic_cast<Models::OverlayView*>(GetDefinition(contentType));
}

void OverlayManager::CloseButtonClicked() {
  Models::OverlayView* overlay = ActiveOverlayView();
  if (overlay == nullptr) {
    _log.Error("ActivePopupView is NULL!");
    return;
  }
  overlay->CloseButtonClicked();
}

void OverlayManager::Close() {
  ContentManagerBase::Close();
  Models::ContentBase* view = ActiveView();
  if (view == nullptr) return;
  _log.Debug("Closing Overlay: " + view->ContentType);
  view->Close();
}

void OverlayManager::ContentClosed(bool isSuccess) {
  if (Models::ContentBase* view = ActiveView()) {
    _previousOverlayView = dynamic_cast<Models::OverlayView*>(view);
    _log.Info("Overlay Closed: " + view->ContentType);
  }
  ContentManagerBase::ContentClosed(isSuccess);
}

}  // namespace TarvoNavigation
