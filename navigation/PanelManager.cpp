/*
 * Keeps one panel open at a time: Open() refuses while a view is active, and ChangePanel() is the
 * way from one to the next. A change closes the active panel through CloseAndDo() and calls Open()
 * from its callback. ContentClosed() stores the closing view before the base class handles the
 * close.
 */
#include "navigation/PanelManager.h"

#include <stdexcept>

#include <fmt/format.h>

namespace TarvoNavigation {

Models::PanelView* PanelManager::Open(const std::string& contentType) {
  return Open(std::make_shared<Models::PanelParams>(contentType));
}

Models::PanelView* PanelManager::Open(Models::PanelParamsPtr params) {
  if (Models::ContentBase* active = ActiveView()) {
    _panelLog.Error(active->ContentType + " is ALREADY opened. Close it or use ChangePanel");
    return nullptr;
  }
  if (params) {
    _panelLog.Debug("Opening Panel: " + params->ContentType);
    // A definition that is not a panel view cannot be opened as one.
    if (Models::ContentBase* definition = GetDefinition(params->ContentType);
        definition != nullptr && dynamic_cast<Models::PanelView*>(definition) == nullptr) {
      _panelLog.Error(params->ContentType + " is not a panel view!");
      return nullptr;
    }
  }
  auto* panel = static_cast<Models::PanelView*>(Initialize(params));
  if (panel == nullptr) return nullptr;
  panel->SetParameters(params);
  panel->Open(std::move(params));
  return panel;
}

void PanelManager::ChangePanel(const std::string& contentType) {
  ChangePanel(std::make_shared<Models::PanelParams>(contentType));
}

void PanelManager::ChangePanel(Models::PanelParamsPtr params) {
  if (!params) return;
  // Asking for the panel that is already active does nothing: it is not reopened, and the new
  // params are dropped.
  if (CompareActiveContentType(params->ContentType)) return;
  _panelLog.Debug("Changing Panel To: " + params->ContentType);
  // The callback runs later, when this manager may be gone, so it holds an expiring reference and
  // its own share of the params.
  engine::Ref<PanelManager> self(this);
  CloseAndDo([self, params] {
    if (self) self->Open(params);
  });
}

Models::PanelView* PanelManager::GetPanelView(const std::string& contentType) {
  // An undefined type throws, while a defined type that is not a panel view gives null.
  if (!Definitions().ContainsKey(contentType))
    throw std::invalid_argument(fmt::format("Content type {0} is not defined as a panel!", contentType));
  return dynamic_cast<Models::PanelView*>(GetDefinition(contentType));
}

void PanelManager::Close() {
  ContentManagerBase::Close();
  Models::ContentBase* view = ActiveView();
  if (view == nullptr) return;
  _panelLog.Debug("Closing Panel: " + view->ContentType);
  view->Close();
  view->OnClosed();
}

void PanelManager::ContentClosed(bool isSuccess) {
  if (Models::ContentBase* view = ActiveView()) {
    _previousPanelView = dynamic_cast<Models::PanelView*>(view);
    _panelLog.Info("Panel Closed: " + view->ContentType);
  }
  ContentManagerBase::ContentClosed(isSuccess);
}

}  // namespace TarvoNavigation
