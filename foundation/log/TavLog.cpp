/*
 * Filters messages by level, formats them and hands them to the engine log. Each level method
 * compares its logger's threshold with its own level, and Write then applies the switch that all
 * loggers share, so even errors are dropped while that is off. Write also chooses the engine
 * channel.
 */
#include "foundation/log/TavLog.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace TarvoLog {
namespace {
bool g_isDebugModeOn = false;
}

TavLog::TavLog(std::string componentName, DebugLevels debugLevel)
    : DebugLevel(debugLevel), _componentName(std::move(componentName)) {}

bool TavLog::IsDebugModeOn() { return g_isDebugModeOn; }
void TavLog::SetIsDebugModeOn(bool on) { g_isDebugModeOn = on; }

std::string TavLog::ComponentName() const {
  return _componentName.empty() ? std::string() : fmt::format("[{0}] ", _componentName);
}

void TavLog::Debug(std::string_view log, std::string_view prefix) const {
  if (DebugLevel <= DebugLevels::Debug) Write(DebugLevels::Debug, log, prefix);
}
void TavLog::Info(std::string_view log, std::string_view prefix) const {
  if (DebugLevel <= DebugLevels::Info) Write(DebugLevels::Info, log, prefix);
}
void TavLog::Warning(std::string_view log, std::string_view prefix) const {
  if (DebugLevel <= DebugLevels::Warning) Write(DebugLevels::Warning, log, prefix);
}
void TavLog::Error(std::string_view log, std::string_view prefix) const {
  if (DebugLevel <= DebugLevels::Error) Write(DebugLevels::Error, log, prefix);
}

void TavLog::Write(DebugLevels level, std::string_view log, std::string_view prefix) const {
  if (!g_isDebugModeOn) return;  // checked before formatting: a silent logger costs nothing
  const std::string bracketed = prefix.empty() ? std::string() : fmt::format("[{}]", prefix);
  // ComponentName() brings its own trailing space: name "Shop" and prefix "Buy" give "[Shop]
  // [Buy]: text", and an empty name gives "[Buy]: text".
  const std::string line = fmt::format("{}{}: {}", ComponentName(), bracketed, log);
  switch (level) {
    case DebugLevels::Debug: engine::log::Warning("[DEBUG] " + line); break;
    case DebugLevels::Info: engine::log::Info(line); break;
    case DebugLevels::Warning: engine::log::Warning(line); break;
    // Only Error gets here, as the level methods pass no other remaining level.
    default: engine::log::Error(line); break;
  }
}

}  // namespace TarvoLog
