#pragma once
// navigation/models/PanelView.h — a full-screen panel. Panels open and close without animation of
// their own; a subclass that animates calls OnOpened() when it is done.
#include "foundation/log/TavLog.h"
#include "navigation/models/ContentBase.h"
#include "navigation/models/PanelParams.h"

namespace TarvoNavigation::Models {

class PanelView : public ContentBase {
 public:
  using ContentBase::Open;

  void OpenPanel(PanelParamsPtr params);
  void ClosePanel();
  virtual void Open(PanelParamsPtr params);

  const PanelParamsPtr& Parameters() const { return _parameters; }
  void SetParameters(PanelParamsPtr params) { _parameters = std::move(params); }
  // A copy, so a caller cannot change what the panel keeps.
  PanelParamsPtr GetParameters() const { return _parameters ? _parameters->CreateShallowCopy() : nullptr; }

 protected:
  TarvoLog::TavLog _log{"PanelView", TarvoLog::DebugLevels::Info};

 private:
  PanelParamsPtr _parameters;
};

}  // namespace TarvoNavigation::Models
