/*
 * Forwards each line to the engine log under one shared mutex, so threads write their lines one at
 * a time.
 */
#include "tools/gm-dev-server/SyncLog.h"

#include <mutex>

#include "engine/core/Log.h"

namespace gmdev::synclog {
namespace {

// A function-local static is built on first use, so logging works even during static
// initialization.
std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

void Info(std::string_view line) {
  std::lock_guard lock(LogMutex());
  engine::log::Info(line);
}

void Warning(std::string_view line) {
  std::lock_guard lock(LogMutex());
  engine::log::Warning(line);
}

void Error(std::string_view line) {
  std::lock_guard lock(LogMutex());
  engine::log::Error(line);
}

}  // namespace gmdev::synclog
