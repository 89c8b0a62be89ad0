/*
 * Opens and closes an overlay with a scale tween, or in one step when animation is off. The close
 * button is usable only between the end of opening and the start of closing, and its click goes
 * through the overlay manager instead of closing the view directly.
 */
#include "navigation/models/OverlayView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "navigation/Nav.h"
#include "navigation/OverlayManager.h"

namespace TarvoNavigation::Models {
namespace {
constexpr float kClosedScale = 0.3f;
constexpr float kOpenSeconds = 0.3f;
constexpr float kCloseSeconds = 0.2f;
}  // namespace

void OverlayView::OpenOverlay(OverlayParamsPtr params) {
  _parameters = params;
  Open(std::move(params));
  SetCloseButtonVisibility(false);
  engine::Transform& transform = GetTransform();
  // An earlier animated close leaves the scale at 0.3, so an opening without animation needs the
  // reset to appear at full size.
  transform.SetLocalScale(glm::vec3(1.0f));
  if (!Animated()) {
    _scaleTween.Kill();
    OnOpened();
    SetCloseButtonVisibility(true);
    return;
  }
  transform.SetLocalScale(glm::vec3(kClosedScale));
  _scaleTween.Play(transform, 1.0f, kOpenSeconds, engine::Ease::OutBack, [this] {
    OnOpened();
    SetCloseButtonVisibility(true);
  });
}

void OverlayView::Open(OverlayParamsPtr params) { ContentBase::Open(ContentParamsPtr(std::move(params))); }

void OverlayView::Close() {
  SetCloseButtonVisibility(false);
  if (!Animated()) {
    _scaleTween.Kill();
    ContentBase::Close();
    OnClosed();
    return;
  }
  // The view stays active until the tween ends, so Closed is reported about 0.2 seconds after this
  // call.
  _scaleTween.Play(GetTransform(), kClosedScale, kCloseSeconds, engine::Ease::InBack, [this] {
    ContentBase::Close();
    OnClosed();
  });
}

void OverlayView::CloseButtonClicked() {
  if (!_closeButton.IsShown()) return;
  if (OverlayManager* manager = Nav::Overlay()) manager->Close();
}

void OverlayView::SetCloseButtonVisibility(bool show) {
  _closeButton.SetVisible(show, [this] { CloseButtonClicked(); });
}

void OverlayView::ReadFields(engine::FieldReader& fields) { _closeButton.ReadFields(fields); }

}  // namespace TarvoNavigation::Models
