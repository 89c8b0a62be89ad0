// The executable becomes ready without a backend, with and without a stored copy of the settings.
// End to end: the real executable, three times, the second time against gm-dev-server. How fast
// it gets ready is measured in bench/app, not here.
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/DevServerProcess.h"
#include "tests/support/ChildProcess.h"

namespace {

constexpr const char* ReadyLine = "[GameController] : Game is ready";
constexpr double NeverReadySeconds = 30;  // only a broken build waits this long

// Runs boxwind headless until it has logged every one of the lines, then ends it through the
// normal quit path (which writes the save) and returns everything it logged.
std::string RunUntilLogged(const std::string& dataDir, const std::string& trackerUrl,
                           const std::vector<std::string>& lines) {
  testing_support::ChildProcess game(BOXWIND_PATH,
                                     {"--headless", "--debug-log", "--data-dir", dataDir, "--backend-url", trackerUrl});
  for (const std::string& line : lines) EXPECT_TRUE(game.WaitForOutput(line, NeverReadySeconds)) << line;
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(NeverReadySeconds), 0) << game.Output();
  return game.Output();
}

struct BoxwindStartEndToEnd : ::testing::Test {
  BoxwindStartEndToEnd() {
    char pattern[] = "/tmp/boxwind-start-XXXXXX";
    dataDir = mkdtemp(pattern);
  }
  ~BoxwindStartEndToEnd() override { std::filesystem::remove_all(dataDir); }
  std::string dataDir;
};

TEST_F(BoxwindStartEndToEnd, ReadyWithoutBackendWhetherOrNotACopyIsStored) {
  const std::string unreachable = "http://127.0.0.1:9/tracker";
  const std::string first = RunUntilLogged(dataDir, unreachable, {ReadyLine});
  EXPECT_NE(first.find("No stored remote settings; the built-in defaults stay."), std::string::npos) << first;

  {
    testing_support::DevServerProcess server;
    ASSERT_TRUE(server.IsListening());
    RunUntilLogged(dataDir, server.Url("/tracker"), {"Initialization to GM server completed!", ReadyLine});
  }

  const std::string offline = RunUntilLogged(dataDir, unreachable, {ReadyLine});
  EXPECT_NE(offline.find("Remote settings are taken from the stored copy."), std::string::npos) << offline;
}

}  // namespace
