#pragma once
// A test helper: records every engine log line while alive and keeps standard error quiet.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

class LogCapture {
 public:
  LogCapture() {
    engine::log::SetStderrEnabled(false);
    _id = engine::log::AddListener([this](engine::log::Channel c, std::string_view line) {
      lines.emplace_back(c, std::string(line));
    });
  }
  ~LogCapture() {
    engine::log::RemoveListener(_id);
    engine::log::SetStderrEnabled(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Contains(std::string_view text) const {
    for (const auto& [c, line] : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  int Count(std::string_view text) const {
    int n = 0;
    for (const auto& [c, line] : lines) n += line.find(text) != std::string::npos;
    return n;
  }

  std::vector<std::pair<engine::log::Channel, std::string>> lines;

 private:
  int _id = 0;
};

}  // namespace testing_support
