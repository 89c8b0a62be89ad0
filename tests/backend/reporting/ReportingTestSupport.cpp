/*
 * Starts the client against a development server or an unreachable address and lets tests steer
 * virtual time until a request has been seen. Both start paths set the tracker address, create the
 * controller, wait until it is ready, and pass the first frame before the reporting service is
 * used. The counting, form and fault helpers talk to the running server, so they need StartBackend
 * to have succeeded first.
 */
#include "tests/backend/reporting/ReportingTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "backend/core/TavGm.h"
#include "engine/core/Time.h"

namespace reporting_test {

using TarvoGM::TavGm;

// Installed before a test can create the controller, so that the reporting service exists once
// start-up is done.
ReportingTest::ReportingTest() { TarvoGM::TavGmReporting::InstallFactory(); }

ReportingTest::~ReportingTest() {
  for (const std::string& file : _files) std::remove(file.c_str());
}

// Returns void because the ASSERT macros leave the function with a plain return.
void ReportingTest::StartBackend(const std::vector<std::string>& serverArgs) {
  server = std::make_unique<testing_support::DevServerProcess>(serverArgs);
  ASSERT_TRUE(server->IsListening()) << server->Output();
  UseTrackerUrl(TrackerUrlOf(*server));
  CreateController();
  ASSERT_TRUE(
      RunUntil([] { return controller_test::TavGmControllerBase::IsInitialized() && TavGm::IsInitialized(); }, 30));
  PassFirstFrame();
  ASSERT_NE(TavGm::Reporting(), nullptr);
}

void ReportingTest::StartOffline() {
  UseTrackerUrl(controller_test::UnreachableTrackerUrl);
  CreateController();
  ASSERT_TRUE(RunUntilReady());
  PassFirstFrame();
  ASSERT_NE(TavGm::Reporting(), nullptr);
}

TarvoGM::TavGmReporting& ReportingTest::Reporting() { return *TavGm::Reporting(); }

void ReportingTest::RunFor(double virtualSeconds) {
  const double end = Now() + virtualSeconds;
  // The limit is one second longer than the wait, so the condition ends the run and not the limit.
  RunUntil([end] { return Now() >= end; }, virtualSeconds + 1);
}

bool ReportingTest::RunUntilSent(const std::string& endpoint, long count, double virtualSecondsLimit) {
  // Stats are read from the server at most every 0.5 virtual seconds, so waiting stays cheap.
  double nextCheck = 0;
  // Kept outside the lambda because the result is needed after the extra half second below.
  bool reached = false;
  RunUntil(
      [&] {
        if (Now() < nextCheck) return false;
        nextCheck = Now() + 0.5;
        reached = Count(endpoint) >= count;
        return reached;
      },
      virtualSecondsLimit);
  // Let the client read the answer that belongs to the request just counted.
  RunFor(0.5);
  return reached;
}

long ReportingTest::Count(const std::string& endpoint) {
  nlohmann::json stats = Stats(*server);
  const nlohmann::json* entry = nullptr;
  if (stats.contains("endpoints") && stats["endpoints"].contains(endpoint)) entry = &stats["endpoints"][endpoint];
  // An endpoint missing from the statistics counts as 0. The pointer refers into the local copy,
  // which lives until the return.
  return entry != nullptr ? entry->value("count", 0L) : 0L;
}

nlohmann::json ReportingTest::LastForm(const std::string& endpoint) {
  return Stats(*server)["endpoints"][endpoint]["lastForm"];
}

nlohmann::json ReportingTest::LastFieldOrder(const std::string& endpoint) {
  return Stats(*server)["endpoints"][endpoint]["lastFieldOrder"];
}

void ReportingTest::Fault(const std::string& op, const std::string& endpoint, int count, const std::string& value) {
  Control(*server, {{"op", op}, {"endpoint", endpoint}, {"count", std::to_string(count)}, {"value", value}});
}

std::string ReportingTest::LegacySettingsFile() {
  std::ifstream in(std::string(BW_ASSETS_DIR) + "/backend/dev-settings.json");
  nlohmann::json settings = nlohmann::json::parse(in);
  settings["gameSettings"]["legacyMarketingEnabled"] = true;
  // mkstemp replaces the X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char path[] = "/tmp/reporting-test-settings-XXXXXX";
  const int fd = mkstemp(path);
  // Only the created name is needed; the stream below opens the file again by path.
  if (fd >= 0) close(fd);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before its path is handed out.
  std::ofstream(path) << settings.dump(2);
  // Remembered so that the destructor can delete it after the test.
  _files.emplace_back(path);
  return path;
}

}  // namespace reporting_test
