#pragma once
// navigation/common/ATTCustomOverlayReport.h — the user's answer on the pre-permission overlay, as
// it goes to the analytics facade and to the attribution service.
#include <string>

namespace Game::TarvoTemplates::UI::Common::Scripts::Models {

struct ATTCustomOverlayReport {
  static constexpr const char* EventName = "ATTCustomOverlay";

  int AbTestId = 0;
  int AbTestGroup = 0;
  std::string Result;  // "Allow" or "Later"
  bool AtStart = false;
  bool IsInitial = false;
  int ShowCount = 0;

  // Takes the A/B test from the backend configuration (zero while there is none).
  static ATTCustomOverlayReport Make(std::string result, bool atStart, bool isInitial, int showCount);
  // Both log lines and both reports; call once the backend client is initialized.
  void Send() const;
  // Sends the decision once the device has registered with the backend (at once when it has). The
  // count and the flags belong to the opening and are taken now; the A/B test is known only after
  // registration, so it is read then. Being ready on stored settings is not enough: offline the
  // report would go with an A/B test of 0.
  static void SendOnceRegistered(std::string result, bool atStart, bool isInitial, int showCount);
};

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Models
