#include "engine/platform/Device.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceParsing.h"
#include "engine/platform/detail/UrlOpenerStandIn.h"

extern char** environ;

namespace engine {
namespace fs = std::filesystem;

namespace {

struct AppInfo {
  std::string version;
  std::string bundleId;
  std::string urlOpener = "xdg-open";
};

AppInfo& Info() {
  static AppInfo info;
  return info;
}

// Files under /proc and /sys report a size of 0, so read to the end instead of by size.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Trimmed(std::string text) {
  const auto notSpace = [](unsigned char c) { return c != ' ' && c != '\n' && c != '\r' && c != '\t'; };
  while (!text.empty() && !notSpace(static_cast<unsigned char>(text.back()))) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && !notSpace(static_cast<unsigned char>(text[start]))) ++start;
  return text.substr(start);
}

std::string MachineId() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::string id = Trimmed(ReadText(path));
    if (!id.empty() && id != "uninitialized") return id;
  }
  return {};
}

std::string RandomId() {
  std::random_device device;
  const std::uint64_t high = device();
  const std::uint64_t low = device();
  return fmt::format("{:016x}", (high << 32) | low);
}

bool WriteFileAtomically(const fs::path& path, const std::string& text) {
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  return !ec;
}

// Without a machine id the id must still outlive the process, so it is kept beside the save.
std::string StoredRandomId() {
  static std::string sessionId;  // keeps the id stable for this run even if it cannot be written
  const fs::path path = DataDirectory() / "device-id";
  std::string stored = Trimmed(ReadText(path));
  if (IsDeviceId(stored)) return stored;
  if (sessionId.empty()) sessionId = RandomId();
  if (!WriteFileAtomically(path, sessionId + "\n")) {
    log::Error(fmt::format("Device: cannot store the device id in {}; it will change next run", path.string()));
  }
  return sessionId;
}

bool InterfaceIsUp(const std::string& name) {
  // Interface names never contain '/', so the kernel's own text is safe to put in a path.
  const std::string state = Trimmed(ReadText(fs::path("/sys/class/net") / name / "operstate"));
  return state != "down" && state != "lowerlayerdown" && state != "notpresent";
}

void ReapInBackground(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

std::string Device::PlatformName() { return "Linux"; }

void Device::SetAppInfo(std::string version, std::string bundleId) {
  Info().version = std::move(version);
  Info().bundleId = std::move(bundleId);
}

const std::string& Device::AppVersion() { return Info().version; }
const std::string& Device::BundleId() { return Info().bundleId; }

std::string Device::SystemLanguage() {
  const std::string_view locale =
      PickMessageLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  return std::string(LanguageNameForLocale(locale));
}

std::string Device::DeviceModel() {
  std::string model = Trimmed(ReadText("/sys/class/dmi/id/product_name"));
  return model.empty() ? "PC" : model;
}

std::string Device::OperatingSystem() {
  std::string name = OsReleaseName(ReadText("/etc/os-release"));
  if (name.empty()) name = OsReleaseName(ReadText("/usr/lib/os-release"));
  utsname uts{};
  if (uname(&uts) != 0) return name.empty() ? "Linux" : name;
  const std::string kernel = fmt::format("{} {} {}", uts.sysname, uts.release, uts.machine);
  return name.empty() ? kernel : fmt::format("{} ({})", name, kernel);
}

std::string Device::DeviceUniqueId() {
  const std::string machineId = MachineId();
  if (!machineId.empty()) return DeriveDeviceId(machineId, Info().bundleId);
  return StoredRandomId();
}

NetworkReachability Device::Reachability() {
  const auto interfaces = RoutedInterfaces(ReadText("/proc/net/route"), ReadText("/proc/net/ipv6_route"));
  for (const std::string& name : interfaces) {
    if (InterfaceIsUp(name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return NetworkReachability::NotReachable;
}

bool Device::OpenUrl(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    log::Warning(fmt::format("Device: refused to open \"{}\": only http, https and market URLs are opened", url));
    return false;
  }
  if (detail::OpenWithUrlOpenerStandIn(url)) return true;
  std::string program = Info().urlOpener;
  std::string argument(url);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log::Error(fmt::format("Device: cannot start {} to open {}: {}", program, url, std::strerror(rc)));
    return false;
  }
  ReapInBackground(pid);
  return true;
}

void Device::SetUrlOpener(std::string program) { Info().urlOpener = std::move(program); }

}  // namespace engine
