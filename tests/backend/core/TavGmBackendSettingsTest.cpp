/*
 * Checks how the backend settings are layered: a JSON file gives the base, environment values go
 * on top, and a command-line URL can replace the tracker address of the current settings. At each
 * layer an unusable value is refused on its own and the value below it stands. The environment is
 * handed in as a lookup function, so the real process environment plays no part, and the file
 * texts go through a temporary file. The same URL rules decide what the layers accept, and the
 * last test pins them down row by row.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "foundation/utils/ServiceContext.h"
#include "backend/core/TavGmBackendSettings.h"
#include "foundation/log/TavLog.h"
#include "tests/support/LogCapture.h"

namespace {

using TarvoGM::TavGmBackendSettings;

class TavGmBackendSettingsTest : public ::testing::Test {
 protected:
  // Debug mode is on because several tests check what is logged. It is global, so the destructor
  // turns it off again.
  TavGmBackendSettingsTest() { TarvoLog::TavLog::SetIsDebugModeOn(true); }
  ~TavGmBackendSettingsTest() override {
    TarvoUtils::ServiceContext::Reset();
    TarvoLog::TavLog::SetIsDebugModeOn(false);
    std::remove(_path.c_str());
  }

  // Each call overwrites the file. The stream is a temporary that closes at the end of its
  // statement, so the text is completely written before Load opens the path.
  const std::string& WriteConfig(const std::string& text) {
    std::ofstream(_path) << text;
    return _path;
  }
  // The returned function owns a copy of the map and can outlive the argument. A missing name
  // gives no value, which is different from a name set to an empty text; the secret override below
  // uses the latter.
  static TavGmBackendSettings::Environment Env(std::map<std::string, std::string> values) {
    return [values](std::string_view name) -> std::optional<std::string> {
      auto found = values.find(std::string(name));
      if (found == values.end()) return std::nullopt;
      return found->second;
    };
  }

  testing_support::LogCapture logs;
  // One file per process: ctest runs the cases of this binary in parallel.
  std::string _path = ::testing::TempDir() + "gm-config-test-" + std::to_string(::getpid()) + ".json";
};

TEST_F(TavGmBackendSettingsTest, TheShippedConfigPointsAtTheLocalDevelopmentBackend) {
  // The empty environment keeps variables set on the developer's machine from changing what the
  // shipped file yields.
  auto s = TavGmBackendSettings::Load(std::string(BW_ASSETS_DIR) + "/backend/gm-config.json", Env({}));
  EXPECT_EQ(s.GameId, 1001);
  EXPECT_FALSE(s.SecretKey.empty());
  EXPECT_TRUE(TavGmBackendSettings::IsLoopbackUrl(s.TrackerUrl)) << s.TrackerUrl;
  EXPECT_TRUE(TavGmBackendSettings::IsValidTrackerUrl(s.TrackerUrl)) << s.TrackerUrl;
}

TEST_F(TavGmBackendSettingsTest, EnvironmentOverridesTheFileAndBadValuesKeepTheLowerOne) {
  const std::string& path =
      WriteConfig(R"({"gameId": 5, "secretKey": "file-secret", "baseUrl": "https://gm.example/tracker"})");
  auto fromFile = TavGmBackendSettings::Load(path, Env({}));
  EXPECT_EQ(fromFile.GameId, 5);
  EXPECT_EQ(fromFile.SecretKey, "file-secret");
  EXPECT_EQ(fromFile.TrackerUrl, "https://gm.example/tracker");

  auto overridden = TavGmBackendSettings::Load(path, Env({{"BOXWIND_GM_URL", "http://127.0.0.1:9/tracker"},
                                                          {"BOXWIND_GM_GAME_ID", "77"},
                                                          {"BOXWIND_GM_SECRET", "env-secret"}}));
  EXPECT_EQ(overridden.GameId, 77);
  EXPECT_EQ(overridden.SecretKey, "env-secret");
  EXPECT_EQ(overridden.TrackerUrl, "http://127.0.0.1:9/tracker");

  // Each value fails for its own reason: the path does not end in /tracker, "12abc" has letters
  // after the digits, and an empty secret counts as not given. All three fall back to the file.
  auto bad = TavGmBackendSettings::Load(path, Env({{"BOXWIND_GM_URL", "http://127.0.0.1:9/other"},
                                                   {"BOXWIND_GM_GAME_ID", "12abc"},
                                                   {"BOXWIND_GM_SECRET", ""}}));
  EXPECT_EQ(bad.GameId, 5);
  EXPECT_EQ(bad.SecretKey, "file-secret");
  EXPECT_EQ(bad.TrackerUrl, "https://gm.example/tracker");
  EXPECT_TRUE(logs.Contains("BOXWIND_GM_GAME_ID must be a positive decimal integer"));
  // The warnings about refused values must not quote the secret that stays in use.
  EXPECT_FALSE(logs.Contains("file-secret"));
}

TEST_F(TavGmBackendSettingsTest, ABrokenConfigFileIsLoggedAndLeavesBuiltInValues) {
  // The texts fail at three depths: not JSON, JSON but not an object, and an object whose fields
  // are unusable. In the last, "5" is a text and not a number, 3 is not a text, and ftp is not an
  // accepted scheme.
  for (const char* text : {"{not json", "[1,2]", R"({"gameId": "5", "secretKey": 3, "baseUrl": "ftp://x/tracker"})"}) {
    // Cleared for each text, so the check for a non-empty log speaks of this text alone.
    logs.lines.clear();
    auto s = TavGmBackendSettings::Load(WriteConfig(text), Env({}));
    EXPECT_EQ(s.GameId, 0) << text;
    EXPECT_EQ(s.SecretKey, "") << text;
    EXPECT_EQ(s.TrackerUrl, "") << text;
    EXPECT_FALSE(logs.lines.empty()) << text;
  }
  auto missing = TavGmBackendSettings::Load("/nonexistent/gm-config.json", Env({}));
  EXPECT_EQ(missing.GameId, 0);
}

TEST_F(TavGmBackendSettingsTest, CommandLineUrlOverridesTheCurrentSettings) {
  TavGmBackendSettings settings;
  settings.TrackerUrl = "https://gm.example/tracker";
  TavGmBackendSettings::SetCurrent(settings);
  // A refused override returns false and leaves the earlier URL in place, as the next line
  // confirms.
  EXPECT_FALSE(TavGmBackendSettings::SetTrackerUrlOverride("http://127.0.0.1:1/nottracker"));
  EXPECT_EQ(TavGmBackendSettings::Current().TrackerUrl, "https://gm.example/tracker");
  EXPECT_TRUE(TavGmBackendSettings::SetTrackerUrlOverride("http://127.0.0.1:4567/tracker"));
  EXPECT_EQ(TavGmBackendSettings::Current().TrackerUrl, "http://127.0.0.1:4567/tracker");
}

TEST_F(TavGmBackendSettingsTest, WhichUrlsAreUsableAndWhichAreLoopback) {
  struct Case {
    const char* url;
    bool valid;
    bool loopback;
  };
  const Case cases[] = {
      {"https://gm.example.com/tracker", true, false},
      {"HTTPS://gm.example.com:8443/api/tracker", true, false},
      {"http://127.0.0.1:8787/tracker", true, true},
      {"http://127.8.9.10/tracker", true, true},
      {"http://localhost:1/tracker", true, true},
      {"http://[::1]:8787/tracker", true, true},
      {"http://gm.example.com/tracker", false, false},  // the secret would travel readable
      {"http://127.0.0.1.evil.com/tracker", false, false},
      // curl reads these as octal, hex or shortened forms: 0127 is 87, not 127.
      {"http://0127.0.0.1:9/tracker", false, false},
      {"http://127.0.0.01/tracker", false, false},
      {"http://0x7f.0.0.1/tracker", false, false},
      {"http://127.1/tracker", false, false},
      {"http://2130706433/tracker", false, false},
      {"http://127.0.0.1@evil.com/tracker", false, false},  // user info hides the real host
      {"https://gm.example.com/tracker/", false, false},
      {"https://gm.example.com/tracker?x=1", false, false},
      {"https://gm.example.com/track er", false, false},
      {"ftp://127.0.0.1/tracker", false, false},
      {"https:///tracker", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TavGmBackendSettings::IsValidTrackerUrl(c.url), c.valid) << c.url;
    EXPECT_EQ(TavGmBackendSettings::IsLoopbackUrl(c.url), c.loopback) << c.url;
  }
}

}  // namespace
