// Device in the browser: what the page's navigator tells, and window.open for URLs.
//   PlatformName      "WebGL", the engine's name for a browser build; Platform() stays the desktop
//                     value, which the backend treats as its simulated platform.
//   SystemLanguage    English name of navigator.language ("de-DE" -> "German").
//   DeviceModel       "Browser"; OperatingSystem  navigator.userAgent.
//   DeviceUniqueId    a random id made once and kept in "device-id" in the data directory, which
//                     lives in IndexedDB (BrowserStorage), so it survives reloads.
//   Reachability      navigator.onLine.
#include "engine/platform/Device.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceParsing.h"
#include "engine/platform/detail/UrlOpenerStandIn.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct AppInfo {
  std::string version;
  std::string bundleId;
};

AppInfo& Info() {
  static AppInfo info;
  return info;
}

// A string the page's script returns; owned by us once copied.
std::string FromPage(char* text) {
  std::string copy = text != nullptr ? text : "";
  std::free(text);
  return copy;
}

std::string ReadFirstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string RandomId() {
  std::random_device device;
  const std::uint64_t high = device();
  const std::uint64_t low = device();
  return fmt::format("{:016x}", (high << 32) | low);
}

}  // namespace

std::string Device::PlatformName() { return "WebGL"; }

void Device::SetAppInfo(std::string version, std::string bundleId) {
  Info().version = std::move(version);
  Info().bundleId = std::move(bundleId);
}

const std::string& Device::AppVersion() { return Info().version; }
const std::string& Device::BundleId() { return Info().bundleId; }

std::string Device::SystemLanguage() {
  // clang-format off
  std::string tag = FromPage(reinterpret_cast<char*>(EM_ASM_INT({
    return allocateUTF8((typeof navigator !== 'undefined' && navigator.language) || "");
  })));
  // clang-format on
  std::replace(tag.begin(), tag.end(), '-', '_');  // a BCP 47 tag in the POSIX locale's shape
  return std::string(LanguageNameForLocale(tag));
}

std::string Device::DeviceModel() { return "Browser"; }

std::string Device::OperatingSystem() {
  // clang-format off
  std::string agent = FromPage(reinterpret_cast<char*>(EM_ASM_INT({
    return allocateUTF8((typeof navigator !== 'undefined' && navigator.userAgent) || "");
  })));
  // clang-format on
  return agent.empty() ? "Browser" : agent;
}

std::string Device::DeviceUniqueId() {
  static std::string sessionId;  // stable for this page even when it cannot be stored
  const fs::path path = DataDirectory() / "device-id";
  const std::string stored = ReadFirstLine(path);
  if (IsDeviceId(stored)) return stored;
  if (sessionId.empty()) sessionId = RandomId();
  std::ofstream out(path, std::ios::trunc);
  out << sessionId << "\n";
  if (!out.flush()) log::Error(fmt::format("Device: cannot store the device id in {}", path.string()));
  return sessionId;
}

NetworkReachability Device::Reachability() {
  // clang-format off
  const int online = EM_ASM_INT({ return (typeof navigator === 'undefined' || navigator.onLine) ? 1 : 0; });
  // clang-format on
  return online != 0 ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

bool Device::OpenUrl(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    log::Warning(fmt::format("Device: refused to open \"{}\": only http, https and market URLs are opened", url));
    return false;
  }
  if (detail::OpenWithUrlOpenerStandIn(url)) return true;
  const std::string text(url);
  // noopener: the opened page gets no handle back to the game's page (and window.open then
  // returns null whether or not it opened, so there is nothing to check).
  // clang-format off
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, text.c_str());
  // clang-format on
  return true;
}

// A page has no programs to start.
void Device::SetUrlOpener(std::string) {}

}  // namespace engine
