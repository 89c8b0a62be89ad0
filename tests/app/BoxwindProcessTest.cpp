// The executable as a player or a script starts it: exit codes, the quit path, the save dump.
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/DevServerProcess.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

struct BoxwindProcessTest : ::testing::Test {
  BoxwindProcessTest() {
    std::string pattern = (fs::temp_directory_path() / "bw-app-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dataDir = pattern;
  }
  ~BoxwindProcessTest() override {
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }
  std::vector<std::string> Headless(std::vector<std::string> extra) const {
    std::vector<std::string> args = {"--headless", "--data-dir", dataDir.string(), "--assets",
                                     std::string(BW_SOURCE_ASSETS)};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  fs::path dataDir;
};

TEST_F(BoxwindProcessTest, QuitAfterEndsTheRunThroughTheQuitPath) {
  ChildProcess game(BOXWIND_PATH, Headless({"--quit-after", "0.3"}));
  ASSERT_TRUE(game.Started());
  EXPECT_EQ(game.Wait(20), 0) << game.Output();
  EXPECT_GE(game.SecondsRunning(), 0.3) << "quit before its time";  // a lower bound: load only adds to it
  EXPECT_NE(game.Output().find("Boxwind quit"), std::string::npos) << game.Output();
  EXPECT_TRUE(fs::exists(dataDir / "settings.db"));
  EXPECT_TRUE(fs::exists(dataDir / "boxwind.log"));
}

TEST_F(BoxwindProcessTest, TerminationSignalsTakeTheNormalQuitPath) {
  for (int signal : {SIGTERM, SIGINT}) {
    ChildProcess game(BOXWIND_PATH, Headless({}));
    ASSERT_TRUE(game.Started());
    // Wait until the frame loop runs, so the signal lands in a running game, not in start-up.
    ASSERT_TRUE(game.WaitForOutput("started", 10)) << game.Output();
    game.Signal(signal);
    EXPECT_EQ(game.Wait(10), 0) << "signal " << signal << ":\n" << game.Output();
    EXPECT_NE(game.Output().find("Boxwind quit"), std::string::npos) << game.Output();
  }
}

TEST_F(BoxwindProcessTest, ATerminationRequestDuringStartUpStillTakesTheQuitPath) {
  // Blocked at launch and sent at once: the request waits for the game's first instruction and
  // reaches it while nothing is set up yet, as one in the first milliseconds of a start does.
  ChildProcess game(BOXWIND_PATH, Headless({"--quit-after", "20"}), ChildProcess::Launch{.terminationBlocked = true});
  ASSERT_TRUE(game.Started());
  game.Signal(SIGTERM);
  // Ending within the wait, well before --quit-after's 20 s, is what shows the signal was taken.
  EXPECT_EQ(game.Wait(15), 0) << game.Output();
  EXPECT_NE(game.Output().find("Boxwind quit"), std::string::npos) << game.Output();
}

TEST_F(BoxwindProcessTest, AReaderOfTheOutputThatGoesAwayDoesNotKillTheGame) {
  ChildProcess game(BOXWIND_PATH, Headless({"--quit-after", "0.5"}), ChildProcess::Launch{.outputToClosedPipe = true});
  ASSERT_TRUE(game.Started());
  EXPECT_EQ(game.Wait(20), 0) << "killed by SIGPIPE?";
  std::ifstream log(dataDir / "boxwind.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Boxwind quit"), std::string::npos) << text;
}

TEST_F(BoxwindProcessTest, AFirstSceneThatDoesNotLoadEndsTheGameAtOnceWithOne) {
  const fs::path emptyAssets = dataDir / "empty-assets";
  fs::create_directories(emptyAssets);
  // Scenes that are there but cannot be built: text that is not JSON, and a missing template.
  const fs::path brokenAssets = dataDir / "broken-assets";
  fs::create_directories(brokenAssets / "Scenes");
  std::ofstream(brokenAssets / "Scenes" / "Broken.json") << "{\"objects\": [";
  std::ofstream(brokenAssets / "Scenes" / "NoTemplate.json")
      << R"({"objects": [{"name": "Room", "template": "Templates/Nowhere"}]})";
  struct Case {
    const char* label;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"missing scene",
       {"--headless", "--data-dir", dataDir.string(), "--assets", std::string(BW_SOURCE_ASSETS), "--scene",
        "Scenes/Nowhere"}},
      {"empty assets", {"--headless", "--data-dir", dataDir.string(), "--assets", emptyAssets.string()}},
      {"missing assets", {"--headless", "--data-dir", dataDir.string(), "--assets", (dataDir / "none").string()}},
      {"broken scene",
       {"--headless", "--data-dir", dataDir.string(), "--assets", brokenAssets.string(), "--scene", "Scenes/Broken"}},
      {"missing template",
       {"--headless", "--data-dir", dataDir.string(), "--assets", brokenAssets.string(), "--scene",
        "Scenes/NoTemplate"}},
  };
  for (const Case& c : cases) {
    ChildProcess game(BOXWIND_PATH, c.args);
    // A game that ran an empty frame loop instead would never end within the wait.
    EXPECT_EQ(game.Wait(20), 1) << c.label << ":\n" << game.Output();
    EXPECT_NE(game.Output().find("The first scene did not load"), std::string::npos) << c.label;
  }
}

TEST_F(BoxwindProcessTest, TheLegacySummaryMadeAtQuitReachesTheBackend) {
  // Legacy marketing reports only when the application stops; the last report is made on the
  // quit path, after which no frame runs.
  std::ifstream in(std::string(BW_SOURCE_ASSETS) + "/backend/dev-settings.json");
  nlohmann::json settings = nlohmann::json::parse(in);
  settings["gameSettings"]["legacyMarketingEnabled"] = true;
  const fs::path settingsPath = dataDir / "legacy-settings.json";
  std::ofstream(settingsPath) << settings.dump();
  testing_support::DevServerProcess server({"--settings", settingsPath.string()});
  ASSERT_TRUE(server.IsListening()) << server.Output();

  // On the fixed-step clock the backend answers within the two seconds of play however loaded
  // the machine is, and the summary has whole seconds to report.
  ChildProcess game(BOXWIND_PATH,
                    Headless({"--virtual-time", "--quit-after", "2", "--backend-url", server.Url("/tracker")}));
  ASSERT_EQ(game.Wait(60), 0) << game.Output();
  ASSERT_NE(server.Output().find("/tracker/initialize -> 200"), std::string::npos) << server.Output();
  EXPECT_NE(server.Output().find("/tracker/updateSession -> 200"), std::string::npos) << server.Output();
}

TEST_F(BoxwindProcessTest, BadFlagsPrintTheUsageAndExitWithTwo) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--fly"},
                                               {"--quit-after", "x"},
                                               {"--backend-url", "http://h/x"},
                                               {"--backend-url", "http://0127.0.0.1:9/tracker"},
                                               {"--data-dir", "--headless"}}) {
    std::string output;
    EXPECT_EQ(ChildProcess::Run(BOXWIND_PATH, args, output), 2) << args.front();
    EXPECT_NE(output.find("usage: boxwind"), std::string::npos) << output;
  }
}

TEST_F(BoxwindProcessTest, AShortSecretKeyIsWarnedAboutAtStartUp) {
  ChildProcess game(BOXWIND_PATH, Headless({"--quit-after", "0.2"}), {"BOXWIND_GM_SECRET=k"});
  ASSERT_EQ(game.Wait(20), 0) << game.Output();
  EXPECT_NE(game.Output().find("warning: The backend secret key has 1 characters, fewer than the recommended 16"),
            std::string::npos)
      << game.Output();

  ChildProcess shipped(BOXWIND_PATH, Headless({"--quit-after", "0.2"}));
  ASSERT_EQ(shipped.Wait(20), 0) << shipped.Output();
  EXPECT_EQ(shipped.Output().find("secret key has"), std::string::npos) << shipped.Output();
}

// Every file of a directory with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

TEST_F(BoxwindProcessTest, PrintSaveOnlyReadsAndSaysWhyItCannot) {
  std::ofstream(dataDir / "settings.db", std::ios::binary) << std::string(4096, 'x');
  const auto before = Snapshot(dataDir);
  std::string output;
  EXPECT_EQ(ChildProcess::Run(BOXWIND_PATH, {"--print-save", "--data-dir", dataDir.string()}, output), 3);
  EXPECT_NE(output.find("--print-save: cannot read"), std::string::npos) << output;
  EXPECT_EQ(Snapshot(dataDir), before) << "nothing moved, created or written";

  // A save the game wrote and closed: dumped, and still nothing changes.
  fs::remove(dataDir / "settings.db");
  ChildProcess game(BOXWIND_PATH, Headless({"--quit-after", "0.2"}));
  ASSERT_EQ(game.Wait(20), 0) << game.Output();
  const auto saved = Snapshot(dataDir);
  ASSERT_EQ(ChildProcess::Run(BOXWIND_PATH, {"--print-save", "--data-dir", dataDir.string()}, output), 0) << output;
  EXPECT_TRUE(nlohmann::json::parse(output, nullptr, false).contains("PlayerLevel")) << output;
  EXPECT_EQ(Snapshot(dataDir), saved);
}

TEST_F(BoxwindProcessTest, ASaveFromANewerBuildStopsTheGameAndIsLeftAsItIs) {
  ChildProcess first(BOXWIND_PATH, Headless({"--quit-after", "0.2"}));
  ASSERT_EQ(first.Wait(20), 0) << first.Output();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "settings.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  const std::string save = Snapshot(dataDir)["settings.db"];
  ChildProcess game(BOXWIND_PATH, Headless({"--quit-after", "5"}));
  EXPECT_EQ(game.Wait(20), 3) << game.Output();
  EXPECT_NE(game.Output().find("cannot be used (written by a newer build"), std::string::npos) << game.Output();
  EXPECT_EQ(Snapshot(dataDir)["settings.db"], save);
  for (const auto& [name, bytes] : Snapshot(dataDir)) EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
}

TEST_F(BoxwindProcessTest, PrintSaveDumpsTheStoreAsOneJsonObject) {
  std::string output;
  ASSERT_EQ(ChildProcess::Run(BOXWIND_PATH, {"--print-save", "--data-dir", dataDir.string()}, output), 0);
  EXPECT_EQ(nlohmann::json::parse(output), nlohmann::json::object());

  ChildProcess game(BOXWIND_PATH, Headless({"--quit-after", "0.2"}));
  ASSERT_EQ(game.Wait(20), 0) << game.Output();
  ASSERT_EQ(ChildProcess::Run(BOXWIND_PATH, {"--print-save", "--data-dir", dataDir.string()}, output), 0);
  EXPECT_TRUE(nlohmann::json::parse(output, nullptr, false).is_object()) << output;
}

}  // namespace
