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
};

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Models
