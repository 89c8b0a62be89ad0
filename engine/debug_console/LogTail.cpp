/*
 * Collects log lines through a listener, dropping the oldest beyond Capacity, and joins them on
 * request.
 */
#include "engine/debug_console/LogTail.h"

#include "engine/core/Log.h"

namespace engine {

LogTail::LogTail() {
  _listener = log::AddListener([this](log::Channel channel, std::string_view line) {
    _lines.push_back(std::string(log::ChannelName(channel)) + ": " + std::string(line));
    if (_lines.size() > Capacity) _lines.pop_front();
  });
}

// The listener captures this, so it must not outlive the object.
LogTail::~LogTail() { log::RemoveListener(_listener); }

std::string LogTail::Text() const {
  std::string text;
  for (const std::string& line : _lines) {
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace engine
