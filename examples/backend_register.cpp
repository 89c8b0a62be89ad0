// backend_register: register this device with the game backend and read a remote setting.
//
//   backend_register [TRACKER_URL]
// The game id and secret key come from the backend settings (BOXWIND_GM_GAME_ID and
// BOXWIND_GM_SECRET, or the config file under the assets root); the URL from the argument or
// BOXWIND_GM_URL. Run it against the development backend (build/bin/gm-dev-server).
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "backend/core/TavGm.h"
#include "backend/core/TavGmBackendSettings.h"
#include "backend/core/TavGmConfig.h"
#include "backend/remote_settings/RemoteInt.h"
#include "backend/remote_settings/TavGmRemoteSettings.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/utils/InternetConnectionController.h"

using TarvoGM::TavGm;
using TarvoGM::TavGmBackendSettings;

int main(int argc, char** argv) {
  if (argc > 1 && !TavGmBackendSettings::SetTrackerUrlOverride(argv[1])) {
    std::fprintf(stderr, "not a usable tracker URL: %s\n", argv[1]);
    return 2;
  }
  engine::Runtime runtime;  // the real clock: HTTP answers take real time
  engine::SetSettings(engine::SettingsStore::OpenInMemory());
  engine::net::HttpClient::AttachToFrameLoop(runtime);
  TarvoUtils::InternetConnectionController::Initialize();

  // A remote setting with its default; it takes the backend's value once registration is done.
  TarvoGM::RemoteSettings::TavGmRemoteSettings::Provider();
  TarvoGM::RemoteSettings::RemoteInt interval("idfaAuthorizationInterval", -1);

  const TavGmBackendSettings& settings = TavGmBackendSettings::Current();
  std::printf("registering with %s as game %d\n", settings.TrackerUrl.c_str(), settings.GameId);
  TavGm::Create(TarvoGM::TavGmGameSettings("com.example.game", false, false, false));
  TavGm::Initialize(std::make_shared<TarvoGM::TavGmConfig>(settings.GameId, settings.SecretKey));

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!TavGm::IsInitialized() && std::chrono::steady_clock::now() < deadline) {
    runtime.Step(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!TavGm::IsInitialized()) {
    std::fprintf(stderr, "registration did not complete (is the backend running?)\n");
    return 1;
  }
  runtime.Step(0.01);  // remote variables update on the frame after the settings arrive
  std::printf("player id %lld; remote idfaAuthorizationInterval = %d\n", static_cast<long long>(TavGm::PlayerId()),
              interval.Value());
  return interval.Value() >= 0 ? 0 : 1;
}
