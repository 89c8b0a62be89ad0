#pragma once
// engine/platform/InstallDirectory.h — the read-only files an install puts beside the executable.
//
// An install is <prefix>/bin/<program> with its data under <prefix>/share/boxwind/<folder>. The
// paths are found from the running executable, not fixed when it is built, so an installed tree
// can be moved anywhere. A build tree has no share/ folder beside bin/, and its programs fall
// back to the source tree they were built from.
#include <filesystem>
#include <string_view>

namespace engine {

// The running executable; empty where the platform does not say (the browser).
std::filesystem::path ExecutablePath();
// <executable's folder>/../share/boxwind/<folder> when that folder exists; empty otherwise.
std::filesystem::path InstalledShareDirectory(std::string_view folder);

}  // namespace engine
