#pragma once
// engine/platform/DataDirectory.h — where the game keeps its files (settings, log, device id).
//
// Default: $XDG_DATA_HOME/boxwind, or ~/.local/share/boxwind when XDG_DATA_HOME is unset or not
// absolute (the XDG rule: a relative value is to be ignored). The executable overrides it with
// --data-dir. The directory is created on first use.
#include <filesystem>

namespace engine {

// The current data directory, created (with its parents) if missing. A failure to create it is
// logged and the path is still returned: the callers' own opens then fail with a clear error.
std::filesystem::path DataDirectory();
// The same path without creating anything, for tools that only read.
std::filesystem::path DataDirectoryIfAny();
void SetDataDirectory(std::filesystem::path directory);  // empty: back to the default
std::filesystem::path DefaultDataDirectory();            // from the environment, nothing created

}  // namespace engine
