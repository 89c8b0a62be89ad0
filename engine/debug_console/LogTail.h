#pragma once
// engine/debug_console/LogTail.h — the last lines of the engine's log, for the console's log page.
//
// A per-run service (runtime.Service<LogTail>()): it listens to every channel from the moment it
// is made until the run ends, and keeps the newest Capacity lines.
#include <cstddef>
#include <deque>
#include <string>

namespace engine {

class LogTail {
 public:
  static constexpr std::size_t Capacity = 200;

  LogTail();
  ~LogTail();
  LogTail(const LogTail&) = delete;
  LogTail& operator=(const LogTail&) = delete;

  // Oldest first, one line each, with the channel in front ("warning: ...").
  std::string Text() const;

 private:
  std::deque<std::string> _lines;
  int _listener = 0;
};

}  // namespace engine
