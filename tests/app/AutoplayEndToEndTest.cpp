// The whole game played by the built-in player, as a process: levels go by, the backend hears
// the progress and the session, a recording replays to the same save, and kills lose nothing.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DevServerProcess.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

// Entries that name the device or the day rather than what was played.
const char* const IdentityKeys[] = {"gmDeviceId", "gmInitialLaunchTime", "gmLastActiveAt", "gmAdvertisingId"};

struct AutoplayEndToEnd : ::testing::Test {
  fs::path NewDir() {
    std::string pattern = (fs::temp_directory_path() / "bw-autoplay-XXXXXX").string();
    dirs.push_back(mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path());
    return dirs.back();
  }
  ~AutoplayEndToEnd() override {
    std::error_code ec;
    for (const auto& dir : dirs) fs::remove_all(dir, ec);
  }
  static std::vector<std::string> Game(const fs::path& dataDir, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--data-dir", dataDir.string(), "--assets", BW_SOURCE_ASSETS};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  // The save as --print-save shows it; a JSON null when it cannot be read.
  static nlohmann::json Save(const fs::path& dataDir) {
    ChildProcess print(BOXWIND_PATH, {"--print-save", "--data-dir", dataDir.string()});
    if (print.Wait(30) != 0) return nullptr;
    return nlohmann::json::parse(print.Output(), nullptr, false);
  }
  // The kept items of the inventory text ("<id>:0," records), sorted.
  static std::multiset<std::string> KeptItems(const nlohmann::json& save) {
    std::multiset<std::string> kept;
    std::stringstream text(save.value("InventoryList", std::string()));
    for (std::string record; std::getline(text, record, ',');)
      if (record.size() > 2 && record.ends_with(":0")) kept.insert(record);
    return kept;
  }
  static int CountLines(const fs::path& file, const std::string& connector, const std::string& event) {
    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
      const auto json = nlohmann::json::parse(line, nullptr, false);
      count += json.is_object() && json.value("connector", "") == connector && json.value("event", "") == event;
    }
    return count;
  }
  // What the development backend saw, by endpoint.
  static nlohmann::json BackendStats(const testing_support::DevServerProcess& server) {
    ChildProcess curl("/usr/bin/curl", {"-s", server.Url("/_stats")});
    curl.Wait(30);
    return nlohmann::json::parse(curl.Output(), nullptr, false);
  }
  std::vector<fs::path> dirs;
};

TEST_F(AutoplayEndToEnd, PlaysSeveralLevelsAndTheBackendHearsProgressAndSession) {
  testing_support::DevServerProcess server;
  const fs::path data = NewDir();
  ChildProcess game(BOXWIND_PATH, Game(data, {"--virtual-time", "--autoplay", "--seed", "7", "--quit-after", "240",
                                              "--backend-url", server.Url("/tracker")}));
  ASSERT_EQ(game.Wait(240), 0) << game.Output();

  const nlohmann::json save = Save(data);
  ASSERT_TRUE(save.is_object()) << game.Output();
  EXPECT_GE(save.value("PlayerLevel", 0), 3) << save.dump(2);
  EXPECT_GT(save.value("CurrencyAmount", 0), 0) << save.dump(2);
  EXPECT_FALSE(KeptItems(save).empty()) << "nothing was kept: " << save.dump(2);
  EXPECT_EQ(CountLines(data / "analytics.jsonl", "EngineAnalytics", "FirstLevelCompleted"), 1);
  EXPECT_EQ(CountLines(data / "analytics.jsonl", "GameAnalytics", "FirstLevelCompleted"), 1);

  const nlohmann::json stats = BackendStats(server);
  auto count = [&](const char* endpoint) {
    const nlohmann::json entry =
        stats.value("endpoints", nlohmann::json::object()).value(endpoint, nlohmann::json::object());
    return entry.value("count", 0);
  };
  EXPECT_GE(count("updatePlayerProgress"), 1) << stats.dump(2);
  EXPECT_GE(count("updateSessionData"), 1) << stats.dump(2);
}

TEST_F(AutoplayEndToEnd, ARecordedRunReplaysToTheSameSaveAndATamperedRecordingIsRefused) {
  const fs::path recorded = NewDir(), replayed = NewDir(), files = NewDir();
  const fs::path recording = files / "run.jsonl";
  // Offline: a backend's answers arrive when they arrive, which no replay can repeat.
  ChildProcess game(BOXWIND_PATH,
                    Game(recorded, {"--virtual-time", "--autoplay", "--seed", "11", "--quit-after", "150",
                                    "--backend-url", "http://127.0.0.1:9/tracker", "--record", recording.string()}));
  ASSERT_EQ(game.Wait(120), 0) << game.Output();
  ChildProcess replay(BOXWIND_PATH,
                      Game(replayed, {"--replay", recording.string(), "--backend-url", "http://127.0.0.1:9/tracker"}));
  ASSERT_EQ(replay.Wait(120), 0) << replay.Output();

  nlohmann::json a = Save(recorded), b = Save(replayed);
  ASSERT_TRUE(a.is_object());
  ASSERT_TRUE(b.is_object());
  for (const char* key : IdentityKeys) a.erase(key), b.erase(key);
  EXPECT_GE(a.value("PlayerLevel", 0), 2) << "the recorded run should have played a level";
  EXPECT_EQ(a, b) << "recorded:\n" << a.dump(2) << "\nreplayed:\n" << b.dump(2);

  // The same file claiming another build is refused before anything starts.
  std::ifstream in(recording);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto at = text.find("\"build\":\"");
  ASSERT_NE(at, std::string::npos);
  text.insert(at + 9, "0.0.0-other+");
  std::ofstream(files / "tampered.jsonl") << text;
  ChildProcess refused(BOXWIND_PATH, Game(NewDir(), {"--replay", (files / "tampered.jsonl").string()}));
  EXPECT_EQ(refused.Wait(30), 2);
  EXPECT_NE(refused.Output().find("was recorded by build 0.0.0-other+"), std::string::npos) << refused.Output();
}

// Killed at random moments, a game reusing one data directory always finds a readable save, and
// its level never goes back. (The 200-kill soak is scripts/kill-soak.sh.)
TEST_F(AutoplayEndToEnd, SoakKilledAtRandomMomentsNeverLosesProgress) {
  const fs::path data = NewDir();
  std::mt19937 random(5);
  int lastLevel = 1;
  std::multiset<std::string> lastKept;
  std::string lastKeptText;
  for (int kill = 0; kill < 8; ++kill) {
    ChildProcess game(BOXWIND_PATH, Game(data, {"--virtual-time", "--autoplay", "--seed", std::to_string(kill),
                                                "--backend-url", "http://127.0.0.1:9/tracker"}));
    ASSERT_TRUE(game.WaitForOutput("started", 30)) << game.Output();
    usleep(std::uniform_int_distribution<int>(50'000, 1'500'000)(random));
    game.Signal(SIGKILL);
    game.Wait(30);
    const nlohmann::json save = Save(data);
    ASSERT_TRUE(save.is_object()) << "kill " << kill << ": the save no longer reads";
    const int level = save.value("PlayerLevel", 0);
    EXPECT_GE(level, lastLevel) << "kill " << kill << ": the level went back";
    lastLevel = level;
    // A kept item leaves the shelf only when the player sells it, which the autoplayer does not do.
    const std::multiset<std::string> kept = KeptItems(save);
    EXPECT_TRUE(std::includes(kept.begin(), kept.end(), lastKept.begin(), lastKept.end()))
        << "kill " << kill << ": a kept item was lost: " << lastKeptText << " -> " << save.value("InventoryList", "");
    lastKeptText = save.value("InventoryList", "");
    lastKept = kept;
  }
}

}  // namespace
