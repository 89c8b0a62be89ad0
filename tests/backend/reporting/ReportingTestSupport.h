#pragma once
// The controller fixture with the reporting service installed, a development backend and helpers
// to reach the backend's view of what the client sent.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/reporting/TavGmReporting.h"
#include "tests/support/backend/ControllerTestSupport.h"

namespace reporting_test {

class ReportingTest : public controller_test::ControllerTest {
 protected:
  ReportingTest();
  ~ReportingTest() override;

  // Starts gm-dev-server (with --settings when given), the controller, and waits until both the
  // controller is ready and the backend initialized and the first frame has passed.
  void StartBackend(const std::vector<std::string>& serverArgs = {});
  // Starts the controller against a backend that refuses connections.
  void StartOffline();

  TarvoGM::TavGmReporting& Reporting();
  void RunFor(double virtualSeconds);
  bool RunUntilSent(const std::string& endpoint, long count, double virtualSecondsLimit = 30);

  long Count(const std::string& endpoint);
  nlohmann::json LastForm(const std::string& endpoint);
  nlohmann::json LastFieldOrder(const std::string& endpoint);
  void Fault(const std::string& op, const std::string& endpoint, int count, const std::string& value = "");

  // The development settings with the legacy-marketing switch on, as a --settings file.
  std::string LegacySettingsFile();

  std::unique_ptr<testing_support::DevServerProcess> server;

 private:
  std::vector<std::string> _files;
};

}  // namespace reporting_test
