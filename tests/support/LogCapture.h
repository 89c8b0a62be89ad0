#pragma once
// A test helper: records every engine log line while alive and keeps standard error quiet.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  // The warning and error lines only.
  std::vector<std::string> Errors() const;
  bool AnyErrorContains(std::string_view text) const;

  std::vector<std::pair<engine::log::Channel, std::string>> lines;

 private:
  int _id = 0;
};

}  // namespace testing_support
