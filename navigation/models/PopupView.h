#pragma once
// navigation/models/PopupView.h — a dialog over the panels, shown one at a time by the popup
// manager. It grows to full size from wherever its scale stands (0.3 after a closing) and shrinks
// to 0.3 when it closes. Subclasses provide the content.
#include <any>

#include "navigation/models/CloseButtonBinding.h"
#include "navigation/models/ContentBase.h"
#include "navigation/models/PopupParams.h"
#include "navigation/models/ViewScaleTween.h"

namespace TarvoNavigation::Models {

class PopupView : public ContentBase {
 public:
  using ContentBase::Open;

  void Close() override;
  virtual bool OpenPopup(PopupParamsPtr params);
  virtual bool RestorePopup(std::any info);
  // Shows the view again with the parameters of its previous opening.
  virtual void Restore(std::any info);
  virtual void Open(PopupParamsPtr params);
  virtual void ClosePopup();
  virtual void ClosePopupNow();
  virtual void CloseButtonClicked();
  virtual void OpeningAnimation();
  virtual void ClosingAnimation();
  void SetCloseButtonVisibility(bool show);
  void CleanCloseCallback() { CloseCallback = nullptr; }

  CloseButtonBinding& CloseButton() { return _closeButton; }
  bool IsAnimating() const { return _scaleTween.IsPlaying(); }

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  PopupView() = default;

 private:
  CloseButtonBinding _closeButton;
  ViewScaleTween _scaleTween;
};

}  // namespace TarvoNavigation::Models
