// Device on a Linux desktop: what the machine's files and environment say (see Device.h).
#include "engine/platform/Device.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/DeviceParsing.h"
#include "engine/platform/detail/TextFiles.h"

// POSIX leaves this declaration to the program; LaunchUrl passes it on so the opener inherits the
// game's environment.
extern char** environ;

namespace engine {
namespace fs = std::filesystem;
using detail::ReadText;
using detail::Trimmed;

namespace {

// Tries the two files in order and takes the first that holds a real id. "uninitialized" is what
// systemd writes before first boot has finished, so taking it would give different machines the
// same id. Empty when neither file helps.
std::string MachineId() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::string id = Trimmed(ReadText(path));
    if (!id.empty() && id != "uninitialized") return id;
  }
  return {};
}

// Rules out the states that mean no link instead of asking for "up": tunnels and other virtual
// interfaces often report "unknown" while they carry traffic. An unreadable file gives an empty
// state, which counts as up too.
bool InterfaceIsUp(const std::string& name) {
  // Interface names never contain '/', so the kernel's own text is safe to put in a path.
  const std::string state = Trimmed(ReadText(fs::path("/sys/class/net") / name / "operstate"));
  return state != "down" && state != "lowerlayerdown" && state != "notpresent";
}

// A child that has exited stays a zombie until its parent waits for it. The wait runs on a
// detached thread so the game doesn't block while the opener runs, and is repeated when a signal
// interrupts it.
void ReapInBackground(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

std::string Device::PlatformName() { return "Linux"; }

std::string Device::SystemLanguage() {
  // The arguments follow POSIX precedence, LC_ALL first and LANG last; any of them is null when
  // the variable is unset.
  const std::string_view locale =
      PickMessageLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  return std::string(LanguageNameForLocale(locale));
}

std::string Device::DeviceModel() {
  std::string model = Trimmed(ReadText("/sys/class/dmi/id/product_name"));
  return model.empty() ? "PC" : model;
}

// Joins the distribution's name and the kernel as "name (sysname release machine)". Either half
// stands alone when the other is missing, and "Linux" remains when both are, so the result is
// never empty.
std::string Device::OperatingSystem() {
  std::string name = OsReleaseName(ReadText("/etc/os-release"));
  if (name.empty()) name = OsReleaseName(ReadText("/usr/lib/os-release"));
  utsname uts{};
  if (uname(&uts) != 0) return name.empty() ? "Linux" : name;
  const std::string kernel = fmt::format("{} {} {}", uts.sysname, uts.release, uts.machine);
  return name.empty() ? kernel : fmt::format("{} ({})", name, kernel);
}

// The machine id comes first because it needs no file of the game's own; the stored random id
// serves only machines without one.
std::string Device::DeviceUniqueId() {
  const std::string machineId = MachineId();
  if (!machineId.empty()) return DeriveDeviceId(machineId, BundleId());
  return StoredRandomId();
}

// Needs a route and an interface that isn't down; no packet is sent, so this doesn't prove that a
// server answers. Wi-Fi, cable and mobile links all give the same value.
NetworkReachability Device::Reachability() {
  const auto interfaces = RoutedInterfaces(ReadText("/proc/net/route"), ReadText("/proc/net/ipv6_route"));
  for (const std::string& name : interfaces) {
    if (InterfaceIsUp(name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return NetworkReachability::NotReachable;
}

// The URL goes to the opener as a single argument through posix_spawnp: no shell ever sees it.
bool Device::LaunchUrl(const std::string& url, const std::string& opener) {
  // argv takes mutable char pointers, hence the copies of both strings.
  std::string program = opener;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself, so strerror gets rc and not errno. Success means
  // only that the opener started, not that it showed the page.
  if (rc != 0) {
    log::Error(fmt::format("Device: cannot start {} to open {}: {}", program, url, std::strerror(rc)));
    return false;
  }
  ReapInBackground(pid);
  return true;
}

}  // namespace engine
