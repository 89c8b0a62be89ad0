#include "engine/platform/Device.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceParsing.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An opener that records how many arguments it got and the first one, so a test can see exactly
// what would have reached the browser. Each run writes a file of its own, "opened.<pid>".
class RecordingOpener {
 public:
  RecordingOpener() {
    _script = _dir / "opener.sh";
    const std::string prefix = (_dir / "opened.").string();
    std::ofstream(_script) << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > '" << prefix << "'$$.tmp && mv '"
                           << prefix << "'$$.tmp '" << prefix << "'$$\n";
    fs::permissions(_script, fs::perms::owner_all);
    Device::SetUrlOpener(_script.string());
  }
  ~RecordingOpener() { Device::SetUrlOpener("xdg-open"); }

  const test::TempDir& Dir() const { return _dir; }

  // What each finished run recorded: "<argc>\n<argv[1]>\n".
  std::vector<std::string> Openings() const {
    std::vector<std::string> openings;
    for (const auto& entry : fs::directory_iterator(_dir.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("opened.", 0) != 0 || entry.path().extension() == ".tmp") continue;
      std::ifstream in(entry.path());
      openings.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return openings;
  }

  // The first run's record once there is one, or empty after a few seconds.
  std::string WaitForOutput() const {
    for (int i = 0; i < 500 && Openings().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::vector<std::string> openings = Openings();
    return openings.empty() ? std::string() : openings.front();
  }

 private:
  test::TempDir _dir;
  fs::path _script;
};

TEST(DeviceOpenUrl, TheUrlReachesTheOpenerAsOneArgumentUntouchedByAnyShell) {
  RecordingOpener opener;
  const std::string url = "https://example.com/a b?x='1'&y=$(touch " + (opener.Dir() / "pwned").string() + ");z=`id`";
  ASSERT_TRUE(Device::OpenUrl(url));
  EXPECT_EQ(opener.WaitForOutput(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(opener.Dir() / "pwned"));
}

TEST(DeviceOpenUrl, RefusedSchemesNeverStartTheOpener) {
  RecordingOpener opener;
  testing_support::LogCapture log;
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "", "--help"}) {
    EXPECT_FALSE(Device::OpenUrl(url)) << url;
  }
  EXPECT_EQ(log.Errors().size(), 5u);
  // A sentinel opened after them: an opener started for a refused URL would have started earlier,
  // so its record would be there by the time the sentinel's appears.
  const std::string sentinel = "https://example.com/sentinel";
  ASSERT_TRUE(Device::OpenUrl(sentinel));
  EXPECT_EQ(opener.WaitForOutput(), "1\n" + sentinel + "\n");
  EXPECT_EQ(opener.Openings(), (std::vector<std::string>{"1\n" + sentinel + "\n"}));
}

TEST(DeviceOpenUrl, AMissingOpenerIsReportedNotFatal) {
  Device::SetUrlOpener("boxwind-no-such-opener-program");
  testing_support::LogCapture log;
  EXPECT_FALSE(Device::OpenUrl("https://example.com"));
  EXPECT_TRUE(log.AnyErrorContains("boxwind-no-such-opener-program"));
  Device::SetUrlOpener("xdg-open");
}

TEST(DeviceOpenUrl, AStandInReceivesWhatWouldBeOpenedAndNothingElse) {
  // A program that cannot start: opening succeeds only if the stand-in took the URL instead.
  Device::SetUrlOpener("boxwind-no-such-opener-program");
  std::vector<std::string> received;
  Device::SetUrlOpenerStandIn([&](const std::string& url) { received.push_back(url); });
  testing_support::LogCapture log;
  EXPECT_FALSE(Device::OpenUrl("javascript:alert(1)"));
  EXPECT_TRUE(Device::OpenUrl("https://example.com/privacy"));
  Device::SetUrlOpenerStandIn(nullptr);
  EXPECT_EQ(received, std::vector<std::string>{"https://example.com/privacy"});
  EXPECT_FALSE(log.AnyErrorContains("boxwind-no-such-opener-program"));
  EXPECT_FALSE(Device::OpenUrl("https://example.com/privacy")) << "removed, the program is used again";
  Device::SetUrlOpener("xdg-open");
}

TEST(DeviceInfo, UniqueIdHasAndroidsShapeAndIsStable) {
  test::TempDir dir;
  SetDataDirectory(dir.Path());  // where the fallback id would be kept on a machine without machine-id
  Device::SetAppInfo("1.0", "com.boxwind.test");
  const std::string id = Device::DeviceUniqueId();
  EXPECT_TRUE(IsDeviceId(id)) << id;
  EXPECT_EQ(Device::DeviceUniqueId(), id);
  SetDataDirectory({});
}

TEST(DeviceInfo, AppInfoAndDescriptionsAreFilled) {
  Device::SetAppInfo("1.2", "com.boxwind.game");
  EXPECT_EQ(Device::AppVersion(), "1.2");
  EXPECT_EQ(Device::BundleId(), "com.boxwind.game");
  EXPECT_EQ(Device::PlatformName(), "Linux");
  EXPECT_FALSE(Device::DeviceModel().empty());
  EXPECT_NE(Device::OperatingSystem().find("Linux"), std::string::npos);
}

TEST(DeviceInfo, SystemLanguageFollowsTheEnvironment) {
  const char* saved = std::getenv("LC_ALL");
  const std::string keep = saved != nullptr ? saved : "";
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(Device::SystemLanguage(), "German");
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(Device::SystemLanguage(), "Unknown");
  if (saved != nullptr) setenv("LC_ALL", keep.c_str(), 1);
  else unsetenv("LC_ALL");
}

}  // namespace
}  // namespace engine
