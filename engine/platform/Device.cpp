// What Device answers the same way on every platform: the application's own information, the
// URL check, and the random device id kept beside the save. The rest is the platform's
// (desktop/Device.cpp, web/Device.cpp).
#include "engine/platform/Device.h"

#include <fmt/format.h>

#include <cstdint>
#include <random>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceParsing.h"
#include "engine/platform/detail/TextFiles.h"

namespace engine {
namespace {

struct AppInfo {
  std::string version;
  std::string bundleId;
  std::string urlOpener = "xdg-open";
  Device::UrlOpenerStandIn urlOpenerStandIn;
};

AppInfo& Info() {
  static AppInfo info;
  return info;
}

std::string RandomId() {
  std::random_device device;
  const std::uint64_t high = device();
  const std::uint64_t low = device();
  return fmt::format("{:016x}", (high << 32) | low);
}

}  // namespace

void Device::SetAppInfo(std::string version, std::string bundleId) {
  Info().version = std::move(version);
  Info().bundleId = std::move(bundleId);
}

const std::string& Device::AppVersion() { return Info().version; }
const std::string& Device::BundleId() { return Info().bundleId; }

bool Device::OpenUrl(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    log::Warning(fmt::format("Device: refused to open \"{}\": only http, https and market URLs are opened", url));
    return false;
  }
  if (Info().urlOpenerStandIn) {
    Info().urlOpenerStandIn(std::string(url));
    return true;
  }
  return LaunchUrl(std::string(url), Info().urlOpener);
}

void Device::SetUrlOpener(std::string program) { Info().urlOpener = std::move(program); }
void Device::SetUrlOpenerStandIn(UrlOpenerStandIn standIn) { Info().urlOpenerStandIn = std::move(standIn); }

// Where nothing of the machine names it, the id must still outlive the process (and, in the
// browser, the page), so it is kept beside the save.
std::string Device::StoredRandomId() {
  static std::string sessionId;  // keeps the id stable for this run even if it cannot be written
  const auto path = DataDirectory() / "device-id";
  std::string stored = detail::Trimmed(detail::ReadText(path));
  if (IsDeviceId(stored)) return stored;
  if (sessionId.empty()) sessionId = RandomId();
  if (!detail::WriteFileAtomically(path, sessionId + "\n")) {
    log::Error(fmt::format("Device: cannot store the device id in {}; it will change next run", path.string()));
  }
  return sessionId;
}

}  // namespace engine
