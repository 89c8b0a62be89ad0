#pragma once
// The backend client fixture plus the backend controller: a 540 × 960 screen, application version
// 1.4, and helpers to start the controller against a development backend or none at all.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/controller/TavGmControllerBase.h"
#include "tests/support/backend/BackendTestSupport.h"

namespace controller_test {

using TarvoGM::TavGmControllerBase;

// A game's controller as the service layer expects one: the base under the name scenes and log
// lines use, with nothing added.
class TavGmController final : public TavGmControllerBase {};

inline constexpr const char* AppVersion = "1.4";
inline constexpr int ScreenWidth = 540;
inline constexpr int ScreenHeight = 960;
// Nothing listens there: connections are refused at once.
inline constexpr const char* UnreachableTrackerUrl = "http://127.0.0.1:9/tracker";

class ControllerTest : public backend_test::BackendTest {
 protected:
  ControllerTest();
  ~ControllerTest() override;

  TavGmController& CreateController();
  bool RunUntilReady(double virtualSecondsLimit = 30);
  // Lets the first fixed-update step pass, so lifecycle events are forwarded.
  void PassFirstFrame();

  // The development settings with some values replaced, written to a file for --settings.
  std::string SettingsFile(const nlohmann::json& remoteSettings, float minClientVersion = 0.0f);

 private:
  std::vector<std::string> _files;
};

}  // namespace controller_test
