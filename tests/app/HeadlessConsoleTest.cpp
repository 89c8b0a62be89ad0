// A headless game started in this process: no console is drawn, yet its options registry works.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/Application.h"
#include "engine/debug_console/DebugConsole.h"
#include "engine/platform/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

TEST(HeadlessConsole, NoConsoleIsDrawnAndItsOptionsStillChangeTheSave) {
  std::string pattern = (fs::temp_directory_path() / "bw-headless-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern holds
  // the real directory name only after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dataDir = pattern;
  app::Options options;
  options.headless = true;
  // Asking for the console together with headless is deliberate: the game must start anyway and
  // log the refusal that is looked for at the end.
  options.console = true;
  options.dataDir = dataDir.string();
  options.assetsDir = BW_SOURCE_ASSETS;
  options.backendUrl = "http://127.0.0.1:9/tracker";  // nothing listens: no real backend is reached
  {
    // The game lives in its own block, so it is stopped and destroyed before its settings file and
    // log are read back from disk.
    app::Application game(options);
    ASSERT_EQ(game.Start(), std::nullopt);
    EXPECT_FALSE(game.HasConsoleWindow());
    const engine::DebugConsole& console = engine::DebugConsole::Shared();
    for (const char* category : {"GamePlay", "Game Options", "Leaderboard", "Log"}) {
      SCOPED_TRACE(category);
      EXPECT_FALSE(console.Options(category).empty());
    }
    EXPECT_TRUE(console.SetInteger("GamePlay", "Level", 7));
    EXPECT_TRUE(console.Invoke("Game Options", "AddMoney"));
    EXPECT_EQ(game.Stop(), 0);
  }
  std::string error;
  // Reading the file through a second store shows that the level and the money reached the disk
  // and were not just held in the game's memory.
  const auto save = engine::SettingsStore::OpenReadOnly(dataDir / "settings.db", error);
  ASSERT_NE(save, nullptr) << error;
  EXPECT_EQ(save->TryGetInt("PlayerLevel"), 7);
  EXPECT_EQ(save->TryGetInt("CurrencyAmount"), 100000);
  std::ifstream log(dataDir / "boxwind.log");
  const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("--console needs a window; the console is not shown"), std::string::npos) << text;
  // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
  std::error_code ec;
  fs::remove_all(dataDir, ec);
}

}  // namespace
