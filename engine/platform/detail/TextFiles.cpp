/*
 * Reads and writes whole files as raw bytes and strips blanks from the ends of text. Read failures
 * come back as empty text, so callers can't tell them from an empty file.
 */
#include "engine/platform/detail/TextFiles.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace engine::detail {
namespace fs = std::filesystem;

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

bool WriteFileAtomically(const fs::path& path, const std::string& text) {
  const fs::path temporary = path.string() + ".tmp";
  {
    // The inner scope closes the stream before the rename. A failed write returns early, with the
    // target untouched and the ".tmp" file left behind.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  return !ec;
}

}  // namespace engine::detail
