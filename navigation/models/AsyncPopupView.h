#pragma once
// navigation/models/AsyncPopupView.h — a popup whose content is prepared before it shows.
//
// While InitializeContent() runs, the view stays hidden and a loading overlay may cover the
// screen; a wait timer closes the popup when the content takes longer than its parameters allow.
// Both routines run under their default keys, and the timer's key is the same for every
// asynchronous popup: while one popup is waiting, another one's timer is refused by the scheduler
// and that popup waits without a deadline.
#include <limits>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/log/TavLog.h"
#include "navigation/models/AsyncPopupParams.h"
#include "navigation/models/PopupView.h"

namespace TarvoNavigation::Models {

class AsyncPopupView : public PopupView {
 public:
  bool OpenPopup(PopupParamsPtr params) override;
  void OnOpened() override;
  void ClosePopup() override;
  void CloseButtonClicked() override;

  const AsyncPopupParamsPtr& AsyncParams() const { return _asyncParams; }
  bool IsContentInitialized() const { return _contentInitialized; }
  bool IsPopupOpened() const { return _popupOpened; }

 protected:
  AsyncPopupView() = default;

  // params is null when the popup was opened with plain popup parameters.
  virtual bool CheckRequiredConditions(const AsyncPopupParams* params);
  // Default: one frame.
  virtual engine::Routine InitializeContent();

  TarvoLog::TavLog _log{"AsyncPopupView", TarvoLog::DebugLevels::Info};

 private:
  static engine::Routine WaitTimer(engine::Ref<AsyncPopupView> view);
  static const std::string& WaitTimerKey();
  void OnContentInitialized();
  void OnLoadingOverlayClosed(const std::string& contentType);
  void ShowWhenReady();
  void StopLoadingOverlayWait();

  AsyncPopupParamsPtr _asyncParams;
  std::string _contentRoutineKey;
  engine::HandlerId _overlayClosedHandler = 0;
  // Seconds on the real-time clock; a monotonic clock so that a change of the wall clock neither
  // fires nor postpones the deadline.
  double _closeDeadline = std::numeric_limits<double>::infinity();
  bool _contentInitialized = false;
  bool _popupOpened = false;
};

}  // namespace TarvoNavigation::Models
