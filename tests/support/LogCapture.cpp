/*
 * Registers a listener with the engine log and copies the lines it receives into `lines`, which
 * the queries then search from the start on each call.
 */
#include "tests/support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() {
  engine::log::SetStderrEnabled(false);
  // The listener holds `this`, so it must be removed before the object goes.
  _id = engine::log::AddListener(
      [this](engine::log::Channel c, std::string_view line) { lines.emplace_back(c, std::string(line)); });
}

LogCapture::~LogCapture() {
  engine::log::RemoveListener(_id);
  engine::log::SetStderrEnabled(true);
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  // Counts lines, not occurrences: a line with the text twice adds 1.
  for (const auto& [c, line] : lines) n += line.find(text) != std::string::npos;
  return n;
}

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> errors;
  for (const auto& [c, line] : lines)
    if (c != engine::log::Channel::Info) errors.push_back(line);
  return errors;
}

bool LogCapture::AnyErrorContains(std::string_view text) const {
  for (const std::string& line : Errors())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace testing_support
