/*
 * Animates popups open and closed through their scale. Opening hides the close button, plays the
 * grow tween and shows the button once that completes; closing hides it, plays the shrink tween
 * and only then runs ContentBase::Close and OnClosed. Both directions share one tween, so starting
 * one drops the other's completion callback.
 */
#include "navigation/models/PopupView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "navigation/Nav.h"
#include "navigation/PopupManager.h"

namespace TarvoNavigation::Models {
namespace {
constexpr float kClosedScale = 0.3f;
constexpr float kOpenSeconds = 0.3f;
constexpr float kCloseSeconds = 0.2f;
}  // namespace

bool PopupView::OpenPopup(PopupParamsPtr params) {
  Open(std::move(params));
  SetCloseButtonVisibility(false);
  OpeningAnimation();
  return true;
}

bool PopupView::RestorePopup(std::any info) {
  Restore(std::move(info));
  SetCloseButtonVisibility(false);
  OpeningAnimation();
  return true;
}

void PopupView::Restore(std::any /*info*/) { Activate(); }

void PopupView::Open(PopupParamsPtr params) { ContentBase::Open(ContentParamsPtr(std::move(params))); }

void PopupView::Close() {
  SetCloseButtonVisibility(false);
  ClosingAnimation();
}

void PopupView::ClosePopup() { Close(); }

void PopupView::ClosePopupNow() {
  SetCloseButtonVisibility(false);
  // The tween dies without its callback, so a closing cut short here cannot run ContentBase::Close
  // and OnClosed a second time.
  _scaleTween.Kill();
  ContentBase::Close();
  OnClosed();
}

void PopupView::CloseButtonClicked() {
  // A click while the button is hidden, as during both animations, is ignored. Otherwise the
  // manager is asked to close, not this view directly.
  if (!_closeButton.IsShown()) return;
  if (PopupManager* manager = Nav::Popup()) manager->Close();
}

void PopupView::OpeningAnimation() {
  // No reset of the scale: a reopened popup grows from where its closing left it.
  _scaleTween.Play(GetTransform(), 1.0f, kOpenSeconds, engine::Ease::OutBack, [this] {
    OnOpened();
    SetCloseButtonVisibility(true);
  });
}

void PopupView::ClosingAnimation() {
  _scaleTween.Play(GetTransform(), kClosedScale, kCloseSeconds, engine::Ease::InBack, [this] {
    ContentBase::Close();
    OnClosed();
  });
}

void PopupView::SetCloseButtonVisibility(bool show) {
  CloseButton().SetVisible(show, [this] { CloseButtonClicked(); });
}

void PopupView::ReadFields(engine::FieldReader& fields) { _closeButton.ReadFields(fields); }

}  // namespace TarvoNavigation::Models
