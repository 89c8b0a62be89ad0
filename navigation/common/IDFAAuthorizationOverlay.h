#pragma once
// navigation/common/IDFAAuthorizationOverlay.h — the explanation shown before the platform's
// tracking-permission prompt, with "later" and "allow".
//
// Every opening counts under "attOverlayTotalShowCountKey" in the settings store. "Later" closes
// at once; "allow" hands over to the platform prompt and stays until the authorization status
// changes. Each answer is reported once, after the backend client is initialized.
//
// JSON: { "type": "IDFAAuthorizationOverlay", "headerText": "@h", "descriptionText": "@d",
//         "laterButton": "@later", "allowButton": "@allow", "glowImage": "@glow" }
#include <memory>

#include <glm/glm.hpp>

#include "backend/remote_settings/RemoteString.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/log/TavLog.h"
#include "navigation/common/IDFAAuthorizationOverlayParams.h"
#include "navigation/models/OverlayView.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Views {

class IDFAAuthorizationOverlay : public TarvoNavigation::Models::OverlayView {
 public:
  static constexpr const char* ShowCountKey = "attOverlayTotalShowCountKey";

  IDFAAuthorizationOverlay();

  using OverlayView::Open;
  void Open(TarvoNavigation::Models::OverlayParamsPtr params) override;
  void Close() override;
  void AllowClicked();
  void LaterClicked();

  static int TotalShowCount();
  const std::shared_ptr<Models::IDFAAuthorizationOverlayParams>& AuthorizationParams() const { return _parameters; }
  bool IsGlowing() const { return _glowTween && _glowTween->IsActive(); }

  engine::Ref<engine::Text> HeaderText;
  engine::Ref<engine::Text> DescriptionText;
  engine::Ref<engine::Button> LaterButton;
  engine::Ref<engine::Button> AllowButton;
  engine::Ref<engine::Image> GlowImage;

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ConnectButtons();
  void SetButtonsInteractable(bool interactable);
  void StartGlow();
  void StopGlow();
  void ReportDecision(const char* result) const;
  void StopListeningToStatus();

  TarvoGM::RemoteSettings::RemoteString _headerString;
  TarvoGM::RemoteSettings::RemoteString _descriptionString;
  std::shared_ptr<Models::IDFAAuthorizationOverlayParams> _parameters;
  engine::TweenHandle _glowTween;
  glm::vec4 _initialGlowColor{1.0f};
  engine::HandlerId _statusHandler = 0;
  engine::HandlerId _laterHandler = 0;
  engine::HandlerId _allowHandler = 0;
  TarvoLog::TavLog _log{"IDFAAuthorizationOverlay", TarvoLog::DebugLevels::Debug};
};

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Views
