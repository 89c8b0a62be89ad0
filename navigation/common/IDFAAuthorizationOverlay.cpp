/*
 * Runs the explanation overlay from its opening to the player's answer. Open counts the showing,
 * listens for a status change, fills in the texts and starts a pulsing glow. Either button first
 * locks both and reports the answer. The allow path then requests authorization and leaves the
 * closing to the status handler, while the later path closes the overlay itself and runs the
 * controller's callback.
 */
#include "navigation/common/IDFAAuthorizationOverlay.h"

#include "backend/tracking/TavGmIDFAController.h"
#include "engine/core/FieldReader.h"
#include "engine/platform/SettingsStore.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/UiTweens.h"
#include "navigation/common/ATTCustomOverlayReport.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Views {
namespace {
constexpr float kGlowSeconds = 0.6f;
}  // namespace

IDFAAuthorizationOverlay::IDFAAuthorizationOverlay()
    : _headerString("idfaAuthorizationHeader",
                    "<b><color=#02CE55>Allow now</color></b>, so you will not be distracted by random ads later!"),
      _descriptionString("idfaAuthorizationDesc", "97% of users want to see tailored ads.") {}

int IDFAAuthorizationOverlay::TotalShowCount() { return engine::Settings().GetInt(ShowCountKey, 0); }

void IDFAAuthorizationOverlay::Awake() {
  OverlayView::Awake();
  // StopGlow puts this RGB back, so it has to be read before a tween changes the image.
  if (engine::Image* glow = GlowImage.Get()) _initialGlowColor = glow->Color();
}

void IDFAAuthorizationOverlay::OnDestroy() {
  StopListeningToStatus();
  StopGlow();
  OverlayView::OnDestroy();
}

void IDFAAuthorizationOverlay::Open(TarvoNavigation::Models::OverlayParamsPtr params) {
  // Null or params of another type give a null _parameters; the overlay still opens, and both
  // flags are then reported as false.
  _parameters = std::dynamic_pointer_cast<Models::IDFAAuthorizationOverlayParams>(params);
  // Written at once: a run that ends before the next save must not lose the showing.
  engine::Settings().SetInt(ShowCountKey, TotalShowCount() + 1);
  engine::Settings().Save();

  // Opening again without a close in between would otherwise overwrite the id of a handler that is
  // still subscribed.
  StopListeningToStatus();
  engine::Ref<IDFAAuthorizationOverlay> self(this);
  _statusHandler = TarvoGM::TavGmIDFAController::AuthorizationStatusChanged().Subscribe(
      [self](TarvoGM::Models::IDFAAuthorizationStatus) {
        if (self) self->CloseOverlay();
      });

  // params is given away here, so the cast above has to come first.
  OverlayView::Open(std::move(params));
  ConnectButtons();
  SetButtonsInteractable(true);
  if (engine::Text* header = HeaderText.Get()) header->SetText(_headerString.Value());
  if (engine::Text* description = DescriptionText.Get()) description->SetText(_descriptionString.Value());
  StartGlow();
}

void IDFAAuthorizationOverlay::Close() {
  // Unsubscribed first, so a status change during the closing cannot ask for another one.
  StopListeningToStatus();
  OverlayView::Close();
  StopGlow();
}

void IDFAAuthorizationOverlay::AllowClicked() {
  StopGlow();
  // Keeps a second answer from being given while the platform prompt is up; the next Open enables
  // the buttons again.
  SetButtonsInteractable(false);
  ReportDecision("Allow");
  const bool atStart = _parameters && _parameters->OpenedAtStart;
  const bool isInitial = _parameters && _parameters->IsInitial;
  TarvoGM::TavGmIDFAController::RequestAuthorization(atStart, isInitial);
}

void IDFAAuthorizationOverlay::LaterClicked() {
  SetButtonsInteractable(false);
  ReportDecision("Later");
  CloseOverlay();
  TarvoGM::TavGmIDFAController::ExecuteCallback();
}

void IDFAAuthorizationOverlay::ReportDecision(const char* result) const {
  const bool atStart = _parameters && _parameters->OpenedAtStart;
  const bool isInitial = _parameters && _parameters->IsInitial;
  // Open has already counted the current showing, so the very first one is reported with a count
  // of 1, not 0.
  Models::ATTCustomOverlayReport::SendOnceRegistered(result, atStart, isInitial, TotalShowCount());
}

// One handler per button however often the overlay opens.
void IDFAAuthorizationOverlay::ConnectButtons() {
  engine::Ref<IDFAAuthorizationOverlay> self(this);
  if (engine::Button* later = LaterButton.Get()) {
    if (_laterHandler != 0) later->OnClick().Unsubscribe(_laterHandler);
    _laterHandler = later->OnClick().Subscribe([self] {
      if (self) self->LaterClicked();
    });
  }
  if (engine::Button* allow = AllowButton.Get()) {
    if (_allowHandler != 0) allow->OnClick().Unsubscribe(_allowHandler);
    _allowHandler = allow->OnClick().Subscribe([self] {
      if (self) self->AllowClicked();
    });
  }
}

void IDFAAuthorizationOverlay::SetButtonsInteractable(bool interactable) {
  if (engine::Button* later = LaterButton.Get()) later->SetInteractable(interactable);
  if (engine::Button* allow = AllowButton.Get()) allow->SetInteractable(interactable);
}

void IDFAAuthorizationOverlay::StartGlow() {
  engine::Image* glow = GlowImage.Get();
  if (glow == nullptr) return;
  if (_glowTween) _glowTween->Kill();
  // Only the alpha differs from the current color: the image fades to 0 in 0.6 seconds and the
  // yoyo loop brings it back in the next 0.6, so one full pulse takes 1.2 seconds.
  glm::vec4 faded = glow->Color();
  faded.a = 0.0f;
  _glowTween = engine::tweens::Color(*glow, faded, kGlowSeconds);
  _glowTween->SetLoops(-1, engine::LoopType::Yoyo);
}

void IDFAAuthorizationOverlay::StopGlow() {
  if (_glowTween) _glowTween->Kill();
  _glowTween = nullptr;
  // A killed tween can leave the image half faded, so the alpha is set to 1 whatever it was at
  // first: an image that began with alpha 0.5 also ends at 1.
  if (engine::Image* glow = GlowImage.Get()) glow->SetColor(glm::vec4(glm::vec3(_initialGlowColor), 1.0f));
}

void IDFAAuthorizationOverlay::StopListeningToStatus() {
  if (_statusHandler == 0) return;
  TarvoGM::TavGmIDFAController::AuthorizationStatusChanged().Unsubscribe(_statusHandler);
  _statusHandler = 0;
}

void IDFAAuthorizationOverlay::ReadFields(engine::FieldReader& fields) {
  OverlayView::ReadFields(fields);
  fields.Ref("headerText", HeaderText);
  fields.Ref("descriptionText", DescriptionText);
  fields.Ref("laterButton", LaterButton);
  fields.Ref("allowButton", AllowButton);
  fields.Ref("glowImage", GlowImage);
}

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Views
