#include "analytics/AnalyticsCallLog.h"

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace TarvoAnalytics {
namespace {

// The process's one file: analytics reports of every run of the process go to the same place.
std::unique_ptr<std::ofstream>& File() {
  static std::unique_ptr<std::ofstream> file;
  return file;
}

}  // namespace

bool AnalyticsCallLog::Open(const std::filesystem::path& path) {
  auto file = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*file) {
    engine::log::Warning("Cannot write the analytics file " + path.string());
    return false;
  }
  File() = std::move(file);
  return true;
}

void AnalyticsCallLog::Close() { File().reset(); }

void AnalyticsCallLog::Append(std::string_view connector, std::string_view event, const nlohmann::json& parameters) {
  if (!File()) return;
  const double time = engine::Runtime::Exists() ? engine::Time::RealtimeSinceStartup() : 0.0;
  const nlohmann::json line = {{"time", time}, {"connector", connector}, {"event", event}, {"parameters", parameters}};
  // One whole line per call, flushed, so a run that is killed leaves every report it made.
  *File() << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
}

}  // namespace TarvoAnalytics
