/*
 * Prepares a popup's content before the popup is shown. OpenPopup initializes the view, opens a
 * loading overlay if asked to, and starts a timer and the content routine. When the content
 * finishes, the timer is stopped and the popup opens, at once or after the loading overlay has
 * closed. ClosePopup ends the sequence at either stage, and the timer calls it when the deadline
 * passes.
 */
#include "navigation/models/AsyncPopupView.h"

#include "engine/core/Time.h"
#include "foundation/routines/CoroutineController.h"
#include "navigation/Nav.h"
#include "navigation/OverlayManager.h"

namespace TarvoNavigation::Models {
namespace {
using TarvoCoroutine::CoroutineController;

engine::Routine OneFrame() { co_yield engine::WaitForNextFrame(); }
}  // namespace

bool AsyncPopupView::OpenPopup(PopupParamsPtr params) {
  _contentInitialized = false;
  _popupOpened = false;
  auto async = std::dynamic_pointer_cast<AsyncPopupParams>(params);
  // Plain params are wrapped with a wait of -1, so they get no deadline; null params end the call
  // before anything is started.
  _asyncParams = async ? async : (params ? std::make_shared<AsyncPopupParams>(*params, -1) : nullptr);
  if (!_asyncParams) return false;
  Initialize(_asyncParams);  // not activated until the content is ready

  // The argument is null when the caller passed plain params, so an override has to accept null.
  if (!CheckRequiredConditions(async.get())) {
    Close();
    return false;
  }
  if (_asyncParams->ShowLoadingOverlay) {
    if (OverlayManager* overlays = Nav::Overlay())
      overlays->Open(std::make_shared<OverlayParams>(_asyncParams->LoadingOverlayContentType, false, false, false));
  }
  // Infinity is never passed by the clock. With a wait of 5 at clock time 100 the deadline is 105,
  // and the timer, which looks about every 0.1 seconds, closes the popup soon after that.
  _closeDeadline = _asyncParams->WaitTimeInSeconds == -1
                       ? std::numeric_limits<double>::infinity()
                       : engine::Time::RealtimeSinceStartup() + _asyncParams->WaitTimeInSeconds;

  CoroutineController::StartCoroutine(WaitTimer(this));
  engine::Routine content = InitializeContent();
  // Read before the routine is moved away; ClosePopup needs the key to stop it.
  _contentRoutineKey = CoroutineController::DefaultKey(content);
  engine::Ref<AsyncPopupView> self(this);
  CoroutineController::StartCoroutine(std::move(content), TarvoCoroutine::IfExists::Refuse, [self](bool stopped) {
    // A stopped routine also ends up here, and must not show a popup that is being closed.
    if (!stopped && self) self->OnContentInitialized();
  });
  return true;
}

bool AsyncPopupView::CheckRequiredConditions(const AsyncPopupParams* /*params*/) { return true; }

engine::Routine AsyncPopupView::InitializeContent() { return OneFrame(); }

engine::Routine AsyncPopupView::WaitTimer(engine::Ref<AsyncPopupView> view) {
  while (view) {
    if (view->_closeDeadline < engine::Time::RealtimeSinceStartup()) {
      view->_log.Info("Waiting timer has finished. Closing popup!");
      view->ClosePopup();
      co_return;
    }
    co_yield engine::WaitForSecondsRealtime(0.1f);
  }
}

const std::string& AsyncPopupView::WaitTimerKey() {
  // The routine is made for its key alone: with a null view its loop has nothing to do.
  static const std::string key = CoroutineController::DefaultKey(WaitTimer(nullptr));
  return key;
}

void AsyncPopupView::OnContentInitialized() {
  // The deadline covers the preparation only, not the closing of the overlay or the time the popup
  // is shown.
  if (CoroutineController::IsCoroutineRunning(WaitTimerKey())) CoroutineController::StopCoroutine(WaitTimerKey());
  _contentInitialized = true;
  OverlayManager* overlays = Nav::Overlay();
  if (!_asyncParams->ShowLoadingOverlay || overlays == nullptr || overlays->ActiveView() == nullptr) {
    ShowWhenReady();
    return;
  }
  StopLoadingOverlayWait();
  engine::Ref<AsyncPopupView> self(this);
  // Subscribed before Close is called, or a closing that completes at once would be missed.
  _overlayClosedHandler = overlays->Closed().Subscribe([self](const std::string& contentType) {
    if (self) self->OnLoadingOverlayClosed(contentType);
  });
  overlays->Close();
}

void AsyncPopupView::OnLoadingOverlayClosed(const std::string& contentType) {
  // The closing of some other overlay leaves the wait in place.
  if (!_asyncParams || contentType != _asyncParams->LoadingOverlayContentType) return;
  StopLoadingOverlayWait();
  ShowWhenReady();
}

void AsyncPopupView::ShowWhenReady() {
  if (!_contentInitialized) return;
  Open(PopupParamsPtr(_asyncParams));
  SetCloseButtonVisibility(false);
  OpeningAnimation();
}

void AsyncPopupView::StopLoadingOverlayWait() {
  if (_overlayClosedHandler == 0) return;
  if (OverlayManager* overlays = Nav::Overlay()) overlays->Closed().Unsubscribe(_overlayClosedHandler);
  _overlayClosedHandler = 0;
}

void AsyncPopupView::OnOpened() {
  _popupOpened = true;
  PopupView::OnOpened();
}

void AsyncPopupView::CloseButtonClicked() {
  // Clicks are ignored until OnOpened has run, so the popup cannot be closed by its button halfway
  // through opening.
  if (_popupOpened) PopupView::CloseButtonClicked();
}

void AsyncPopupView::ClosePopup() {
  // Only an unfinished preparation still has a content routine and a timer to stop.
  if (!_contentInitialized) {
    if (!_contentRoutineKey.empty() && CoroutineController::IsCoroutineRunning(_contentRoutineKey))
      CoroutineController::StopCoroutine(_contentRoutineKey);
    if (CoroutineController::IsCoroutineRunning(WaitTimerKey())) CoroutineController::StopCoroutine(WaitTimerKey());
    // Only our own loading overlay: an overlay someone else opened meanwhile stays.
    OverlayManager* overlays = Nav::Overlay();
    if (overlays != nullptr && _asyncParams && _asyncParams->ShowLoadingOverlay &&
        overlays->CompareActiveContentType(_asyncParams->LoadingOverlayContentType))
      overlays->Close();
  }
  Close();
  // With the flag cleared, a loading overlay that closes late ends at the check in ShowWhenReady
  // and does not bring the popup back.
  _contentInitialized = false;
}

}  // namespace TarvoNavigation::Models
