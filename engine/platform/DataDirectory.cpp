/*
 * Resolves the data directory: an override if one is set, else XDG_DATA_HOME, else the home
 * directory, else the working directory. The override is shared by the whole process and read anew
 * on each call, so it should be set before anything asks for a path.
 */
#include "engine/platform/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* GameFolder = "boxwind";

fs::path& Override() {
  // A function-local static is built on first use, so it is ready even during another file's
  // static initialisation.
  static fs::path directory;
  return directory;
}

fs::path HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  // Services started without a login environment have no HOME; the password database still knows.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return {};
}

}  // namespace

fs::path DefaultDataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / GameFolder;
  const fs::path home = HomeDirectory();
  if (home.empty()) {
    std::error_code ec;
    // The error_code form does not throw; on failure the result is just the relative folder name.
    return fs::current_path(ec) / GameFolder;
  }
  return home / ".local" / "share" / GameFolder;
}

void SetDataDirectory(fs::path directory) { Override() = std::move(directory); }

fs::path DataDirectoryIfAny() { return Override().empty() ? DefaultDataDirectory() : Override(); }

fs::path DataDirectory() {
  const fs::path directory = DataDirectoryIfAny();
  std::error_code ec;
  // A directory that already exists is not an error.
  fs::create_directories(directory, ec);
  if (ec) log::Error(fmt::format("Data directory {} cannot be created: {}", directory.string(), ec.message()));
  return directory;
}

}  // namespace engine
