/*
 * Locates install data by following the /proc/self/exe link and climbing from the executable; both
 * functions report failure as an empty path through the error_code overloads.
 */
#include "engine/platform/InstallDirectory.h"

#include <system_error>

namespace engine {

std::filesystem::path ExecutablePath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

std::filesystem::path InstalledShareDirectory(std::string_view folder) {
  const std::filesystem::path executable = ExecutablePath();
  if (executable.empty()) return {};
  // A program at /opt/x/bin/game climbs twice, to /opt/x.
  const std::filesystem::path candidate = executable.parent_path().parent_path() / "share" / "boxwind" / folder;
  std::error_code error;
  return std::filesystem::is_directory(candidate, error) ? candidate : std::filesystem::path();
}

}  // namespace engine
