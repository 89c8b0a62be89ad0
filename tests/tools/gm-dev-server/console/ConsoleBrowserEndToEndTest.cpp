// The console in a real browser against a real game, end to end: the game plays headless against
// gm-dev-server, headless chromium loads the console, and a setting edited on the page reaches
// the game's next run. The game plays on the fixed-step clock, so no step waits for real seconds to pass.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/tools/gm-dev-server/console/HeadlessBrowser.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/ChildProcess.h"

namespace {

using gmdev_test::HeadlessBrowser;
using Json = nlohmann::json;

// The remote settings the game stored from its last initialize answer.
Json StoredRemoteSettings(const std::string& dataDir) {
  sqlite3* db = nullptr;
  Json settings;
  if (sqlite3_open_v2((dataDir + "/settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'settings'", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      settings = Json::parse(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), nullptr, false);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return settings;
}

// JavaScript: the row of one setting on the settings page.
std::string Row(const std::string& key) {
  return "document.querySelector('#remote-settings tr[data-key=\"" + key + "\"]')";
}

std::string SaveSetting(const std::string& key, const std::string& value) {
  return "(() => { const row = " + Row(key) + "; row.querySelector('input').value = '" + value +
         "'; row.querySelector('.message').textContent = ''; row.querySelector('button').click(); return true; })()";
}

// With BW_CONSOLE_SHOTS=DIR set, the pages are also saved there as PNG files, to look at.
void Shoot(HeadlessBrowser& browser, const char* name) {
  if (const char* shots = std::getenv("BW_CONSOLE_SHOTS")) {
    EXPECT_TRUE(browser.Screenshot(std::string(shots) + "/" + name + ".png"));
  }
}

constexpr double NeverSeconds = 30;  // only a broken build waits this long

struct ConsoleBrowserEndToEnd : ::testing::Test {
  ConsoleBrowserEndToEnd() {
    char pattern[] = "/tmp/boxwind-console-XXXXXX";
    dir = mkdtemp(pattern);
  }
  ~ConsoleBrowserEndToEnd() override { std::filesystem::remove_all(dir); }

  // One headless run of the game on the fixed-step clock for the given game seconds: it
  // initializes against the backend (storing the remote settings of the answer) in its first
  // frames, and reports its session once 30 s have been played.
  void PlayFor(const testing_support::DevServerProcess& server, double gameSeconds) {
    testing_support::ChildProcess game(
        BOXWIND_PATH, {"--headless", "--virtual-time", "--quit-after", std::to_string(gameSeconds), "--data-dir",
                       dir + "/data", "--backend-url", server.Url("/tracker")});
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Wait(NeverSeconds), 0) << game.Output();
  }

  std::string dir;
};

TEST_F(ConsoleBrowserEndToEnd, ShowsTheGamesPlayerAndHandsAnEditedSettingToItsNextRun) {
  const std::string chromium = HeadlessBrowser::FindChromium();
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed (scripts/setup.sh test installs it)";
  testing_support::DevServerProcess server({"--db", dir + "/dev.db"});
  ASSERT_TRUE(server.IsListening()) << server.Output();
  PlayFor(server, 31);

  HeadlessBrowser browser(chromium, dir + "/profile");
  if (!browser.Started()) GTEST_SKIP() << "chromium cannot start: " << browser.StartError();
  const std::string console = server.Url("/console");

  ASSERT_TRUE(browser.Navigate(console + "#players"));
  ASSERT_TRUE(browser.WaitFor("document.body.dataset.loaded === 'players'"))
      << browser.Evaluate("document.body.innerText");
  EXPECT_EQ(browser.Evaluate("document.querySelectorAll('#players-table tbody tr').length"), 1);
  Json link = browser.Evaluate("document.querySelector('#players-table tbody a').textContent");
  ASSERT_TRUE(link.is_string()) << link;
  EXPECT_EQ(link, "5000000001") << "the first player id of a fresh database";
  Shoot(browser, "players");

  ASSERT_TRUE(browser.Navigate(console + "#player/" + link.get<std::string>()));
  ASSERT_TRUE(browser.WaitFor("document.body.dataset.loaded === 'player'"));
  Json session = browser.Evaluate("document.querySelector('#player-sessions tbody tr').innerText");
  EXPECT_NE(session.get<std::string>().find(link.get<std::string>() + "_"), std::string::npos)
      << "the session the game reported after 30 s of play: " << session;
  Json requests = browser.Evaluate("document.querySelector('#player-requests').innerText");
  EXPECT_NE(requests.get<std::string>().find("initialize"), std::string::npos) << requests;
  Shoot(browser, "player");

  ASSERT_TRUE(browser.Navigate(console + "#settings"));
  ASSERT_TRUE(browser.WaitFor("document.body.dataset.loaded === 'settings'"));
  const std::string message = Row("idfaAuthorizationInterval") + ".querySelector('.message')";
  browser.Evaluate(SaveSetting("idfaAuthorizationInterval", "7"));
  ASSERT_TRUE(browser.WaitFor(message + ".className === 'message ok'")) << browser.Evaluate(message + ".textContent");
  browser.Evaluate(SaveSetting("idfaAuthorizationInterval", "seven"));
  ASSERT_TRUE(browser.WaitFor(message + ".className === 'message error'"));
  Json shown = browser.Evaluate(message + ".textContent");
  EXPECT_NE(shown.get<std::string>().find("'seven' is not a whole number"), std::string::npos) << shown;
  Shoot(browser, "settings");

  // A fault switched from the page, then all of them reset, so the next run plays clean.
  ASSERT_TRUE(browser.Navigate(console + "#faults"));
  ASSERT_TRUE(browser.WaitFor("document.querySelectorAll('#fault-form select[name=endpoint] option').length > 5"));
  browser.Evaluate(
      "(() => { const f = document.getElementById('fault-form'); f.op.value = 'fail';"
      " f.endpoint.value = 'performance'; f.count.value = '2'; f.requestSubmit(); return true; })()");
  ASSERT_TRUE(browser.WaitFor("document.querySelector('#fault-log li')?.textContent.endsWith('applied') === true"))
      << browser.Evaluate("document.getElementById('fault-log').innerText");
  browser.Evaluate("document.getElementById('fault-reset').click()");
  ASSERT_TRUE(browser.WaitFor(
      "[...document.querySelectorAll('#fault-log li')].filter(li => li.textContent.endsWith('applied')).length === 2"));

  // The refused edit's 400 is the one error the page may cause; anything else is a fault.
  std::vector<std::string> errors;
  for (const std::string& error : browser.Errors()) {
    bool refusedEdit =
        error.find("status of 400") != std::string::npos && error.find("/console/api/settings") != std::string::npos;
    if (!refusedEdit) errors.push_back(error);
  }
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);

  PlayFor(server, 1);
  EXPECT_EQ(StoredRemoteSettings(dir + "/data").value("idfaAuthorizationInterval", Json()), 7)
      << "the edit reached the game at its next initialize, the refused one did not";
}

}  // namespace
