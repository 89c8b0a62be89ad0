// The executable becomes ready without a backend, with and without a stored copy of the settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/gm_dev_server/DevServerProcess.h"

namespace {

constexpr const char* ReadyLine = "[GameController] : Game is ready";

// Runs boxwind headless for two seconds (the start-up budget) and returns everything it logged.
std::string RunBoxwind(const std::string& dataDir, const std::string& trackerUrl) {
  // The single quotes keep the shell from splitting the directory and URL, and 2>&1 brings stderr
  // into the pipe, so log lines are found whichever stream they use.
  const std::string command = std::string(BOXWIND_PATH) + " --headless --debug-log --quit-after 2 --data-dir '" +
                              dataDir + "' --backend-url '" + trackerUrl + "' 2>&1";
  std::string output;
  // If the pipe cannot be opened, the output stays empty and the callers' searches fail.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // Called after reading to the end of the pipe. It waits for the process, and its status is 0
    // only after a normal exit with code 0.
    EXPECT_EQ(pclose(pipe), 0) << output;
  }
  return output;
}

struct BoxwindStartTest : ::testing::Test {
  BoxwindStartTest() {
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/boxwind-start-XXXXXX";
    dataDir = mkdtemp(pattern);
  }
  ~BoxwindStartTest() override { std::filesystem::remove_all(dataDir); }
  std::string dataDir;
};

TEST_F(BoxwindStartTest, ReadyWithoutBackendWhetherOrNotACopyIsStored) {
  const std::string unreachable = "http://127.0.0.1:9/tracker";
  // The three runs share one data directory and their order matters: the first finds it empty, the
  // second stores the settings it receives, and the third has to start from that copy.
  std::string first = RunBoxwind(dataDir, unreachable);
  EXPECT_NE(first.find("No stored remote settings; the built-in defaults stay."), std::string::npos) << first;
  EXPECT_NE(first.find(ReadyLine), std::string::npos) << first;

  {
    // Lives only in this block, so the server object is gone before the last run.
    gmdev_test::DevServerProcess server;
    ASSERT_TRUE(server.IsListening());
    std::string online = RunBoxwind(dataDir, server.Url("/tracker"));
    EXPECT_NE(online.find("Initialization to GM server completed!"), std::string::npos) << online;
    EXPECT_NE(online.find(ReadyLine), std::string::npos) << online;
  }

  std::string offline = RunBoxwind(dataDir, unreachable);
  EXPECT_NE(offline.find("Remote settings are taken from the stored copy."), std::string::npos) << offline;
  EXPECT_NE(offline.find(ReadyLine), std::string::npos) << offline;
}

}  // namespace
