/*
 * Prepares the backend fixture for tests of the controller component: a fixed screen size and app
 * version, a controller in the scene, and settings files made from the development ones. A test
 * passes the path from `SettingsFile` to the server it starts, creates the controller and steps
 * frames with `RunUntilReady`.
 */
#include "foundation/utils/ServiceContext.h"
#include "tests/support/backend/ControllerTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/Screen.h"

namespace controller_test {

ControllerTest::ControllerTest() {
  TarvoUtils::ServiceContext::Reset();
  engine::Screen::SetSize(ScreenWidth, ScreenHeight);
  engine::Screen::SetResolution(ScreenWidth, ScreenHeight);
  engine::Device::SetAppInfo(AppVersion, "com.boxwind.test");
}

ControllerTest::~ControllerTest() {
  TarvoUtils::ServiceContext::Reset();
  for (const std::string& file : _files) std::remove(file.c_str());
}

TavGmController& ControllerTest::CreateController() {
  engine::GameObject& object = runtime.CreateObject("TavGmController");
  return object.AddComponent<TavGmController>();
}

bool ControllerTest::RunUntilReady(double virtualSecondsLimit) {
  return RunUntil([] { return TavGmControllerBase::IsInitialized(); }, virtualSecondsLimit);
}

void ControllerTest::PassFirstFrame() {
  // The limit of 1 s lies beyond the 0.5 s waited for, so the condition ends the loop.
  const double end = Now() + 0.5;
  RunUntil([end] { return Now() >= end; }, 1.0);
}

std::string ControllerTest::SettingsFile(const nlohmann::json& remoteSettings, float minClientVersion) {
  std::ifstream in(std::string(BW_ASSETS_DIR) + "/backend/dev-settings.json");
  nlohmann::json settings = nlohmann::json::parse(in);
  // Given keys replace or join those of the development file; the others stay. An empty object
  // changes nothing here.
  for (const auto& [key, value] : remoteSettings.items()) settings["remoteSettings"][key] = value;
  settings["gameSettings"]["minClientVersion"] = minClientVersion;
  char path[] = "/tmp/controller-test-settings-XXXXXX";
  const int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  // The temporary stream closes at the end of the statement, so the file is complete before its
  // path is returned.
  std::ofstream(path) << settings.dump(2);
  // Noted for removal in the destructor, so the file lasts as long as the fixture.
  _files.emplace_back(path);
  return path;
}

}  // namespace controller_test
