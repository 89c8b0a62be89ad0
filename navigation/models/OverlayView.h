#pragma once
// navigation/models/OverlayView.h — content over everything (a loading indicator, a notice).
// Scales in from 0.3 and out to 0.3 unless its parameters switch the animation off.
#include "navigation/models/CloseButtonBinding.h"
#include "navigation/models/ContentBase.h"
#include "navigation/models/OverlayParams.h"
#include "navigation/models/ViewScaleTween.h"

namespace TarvoNavigation::Models {

class OverlayView : public ContentBase {
 public:
  using ContentBase::Open;

  void OpenOverlay(OverlayParamsPtr params);
  void CloseOverlay() { Close(); }
  void Close() override;
  virtual void Open(OverlayParamsPtr params);
  virtual void CloseButtonClicked();
  virtual void SetCloseButtonVisibility(bool show);

  const OverlayParamsPtr& Parameters() const { return _parameters; }
  CloseButtonBinding& CloseButton() { return _closeButton; }

  void ReadFields(engine::FieldReader& fields) override;

 private:
  bool Animated() const { return _parameters && _parameters->AnimationEnabled; }

  OverlayParamsPtr _parameters;
  CloseButtonBinding _closeButton;
  ViewScaleTween _scaleTween;
};

}  // namespace TarvoNavigation::Models
