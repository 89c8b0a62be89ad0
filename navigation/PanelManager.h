#pragma once
// navigation/PanelManager.h — one full-screen panel at a time. ChangePanel() closes the open panel
// and opens the next one a fixed time step later.
#include <string>

#include "engine/core/Object.h"
#include "foundation/log/TavLog.h"
#include "navigation/models/ContentManagerBase.h"
#include "navigation/models/PanelParams.h"
#include "navigation/models/PanelView.h"

namespace TarvoNavigation {

class PanelManager : public Models::ContentManagerBase {
 public:
  Models::PanelView* ActivePanelView() const { return dynamic_cast<Models::PanelView*>(ActiveView()); }
  Models::PanelView* PreviousPanelView() const { return _previousPanelView.Get(); }

  Models::PanelView* Open(const std::string& contentType);
  virtual Models::PanelView* Open(Models::PanelParamsPtr params);
  void ChangePanel(const std::string& contentType);
  void ChangePanel(Models::PanelParamsPtr params);
  // Throws std::invalid_argument for an undefined content type: callers name panels in code.
  Models::PanelView* GetPanelView(const std::string& contentType);
  void Close() override;

 protected:
  void ContentClosed(bool isSuccess) override;

  TarvoLog::TavLog _panelLog{"PanelManager", TarvoLog::DebugLevels::Info};

 private:
  engine::Ref<Models::PanelView> _previousPanelView;
};

}  // namespace TarvoNavigation
