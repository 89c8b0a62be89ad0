#pragma once
// navigation/OverlayManager.h — content over everything, one at a time.
#include <string>

#include "engine/core/Object.h"
#include "navigation/models/ContentManagerBase.h"
#include "navigation/models/OverlayParams.h"
#include "navigation/models/OverlayView.h"

namespace TarvoNavigation {

class OverlayManager : public Models::ContentManagerBase {
 public:
  Models::OverlayView* ActiveOverlayView() const { return dynamic_cast<Models::OverlayView*>(ActiveView()); }
  Models::OverlayView* PreviousOverlayView() const { return _previousOverlayView.Get(); }

  // Refused while an overlay is open.
  Models::OverlayView* Open(const std::string& contentType);
  // Does not look at an overlay that is open: the new one becomes the active one.
  virtual Models::OverlayView* Open(Models::OverlayParamsPtr params);
  Models::OverlayView* GetOverlayView(const std::string& contentType);
  void CloseButtonClicked();
  void Close() override;

 protected:
  void ContentClosed(bool isSuccess) override;

 private:
  engine::Ref<Models::OverlayView> _previousOverlayView;
};

}  // namespace TarvoNavigation
