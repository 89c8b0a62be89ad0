#pragma once
// engine/platform/detail/TextFiles.h — the small file helpers Device needs on every platform.
#include <filesystem>
#include <string>

namespace engine::detail {

// The whole file, or empty when it cannot be read. Reads to the end rather than by size, since
// files under /proc and /sys report a size of 0.
std::string ReadText(const std::filesystem::path& path);
// Without leading and trailing blanks and line ends.
std::string Trimmed(std::string text);
// Writes beside the file and renames, so a crash leaves the old text or the new one.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text);

}  // namespace engine::detail
