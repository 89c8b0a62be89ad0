#include "tests/engine/platform/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bw-platform-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  _path = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

LogCapture::LogCapture() {
  log::SetStderrEnabled(false);
  _id = log::AddListener([this](log::Channel channel, std::string_view line) {
    if (channel != log::Channel::Info) _errors.emplace_back(line);
  });
}

LogCapture::~LogCapture() {
  log::RemoveListener(_id);
  log::SetStderrEnabled(true);
}

bool LogCapture::AnyErrorContains(const std::string& text) const {
  for (const auto& line : _errors) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine::test
