/*
 * Adds pages to the debug console that hold callbacks instead of data. AddDeveloperPages first
 * asks the runtime for the services that record frame times and log lines, then registers the
 * pages. The callbacks capture nothing: they find their service through RunService or the current
 * runtime, or format the remote settings and player stats reached through static calls.
 */
#include "app/DeveloperPages.h"

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "backend/core/TavGmJson.h"
#include "backend/remote_settings/TavGmRemoteSettings.h"
#include "engine/core/Runtime.h"
#include "engine/debug_console/DebugConsole.h"
#include "engine/debug_console/FrameTimeHistory.h"
#include "engine/debug_console/LogTail.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/stats/StatTypeName.h"
#include "game/stats/player/PlayerData.h"

namespace app {
namespace {

// Fills only what the pages share; the caller still sets the callback that suits the kind, such as
// readSamples for a Graph, before adding the page.
engine::DebugOption Page(const char* category, const char* name, engine::DebugOptionKind kind) {
  engine::DebugOption option;
  option.category = category;
  option.name = name;
  option.kind = kind;
  option.placement = engine::DebugPlacement::OwnTab;
  return option;
}

std::string RemoteSettingsText() {
  const auto& settings = TarvoGM::RemoteSettings::TavGmRemoteSettings::RemoteSettings();
  // Anything but an object with entries gets the placeholder, so the loop below sees only key and
  // value pairs.
  if (!settings.is_object() || settings.empty()) return "none received yet\n";
  std::string text;
  for (const auto& [key, value] : settings.items())
    text += fmt::format("{} = {}\n", key, TarvoGM::TavGmJson::ValueText(value));
  return text;
}

// The type must match exactly; a stat of a type not listed here shows its type name in parentheses
// instead of a value.
std::string StatValueText(const VelStats::BaseStat& stat) {
  const std::type_info& type = stat.GetStatType();
  if (type == typeid(std::int32_t)) return std::to_string(stat.Get<std::int32_t>());
  if (type == typeid(std::int64_t)) return std::to_string(stat.Get<std::int64_t>());
  if (type == typeid(float)) return fmt::format("{}", stat.Get<float>());
  if (type == typeid(bool)) return stat.Get<bool>() ? "true" : "false";
  // The quotes keep the text "5" apart from the number 5 and make an empty string visible.
  if (type == typeid(std::string)) return '"' + stat.Get<std::string>() + '"';
  return "(" + VelStats::StatTypeName(type) + ")";
}

// One line for each entry: a changed int32 stat with key coins and value 7 reads "coins = 7  (not
// saved yet)".
std::string StatStoreText() {
  std::string text;
  for (const auto& entry : Game::Scripts::PlayerData::Stats().Entries())
    text += fmt::format("{} = {}{}\n", entry.key, StatValueText(*entry.stat),
                        entry.stat->IsDirty() ? "  (not saved yet)" : "");
  return text;
}

// The registry may outlive the run: the pages look the run's services up each time.
template <class T>
const T* RunService() {
  // Null without a runtime or without the service, so each caller needs a fallback.
  return engine::Runtime::Exists() ? engine::Runtime::Current().FindService<T>() : nullptr;
}

}  // namespace

void AddDeveloperPages(engine::Runtime& runtime, engine::DebugConsole& console) {
  runtime.Service<engine::FrameTimeHistory>();  // recording starts now
  runtime.Service<engine::LogTail>();

  auto graph = Page("Frame Time", "Frame time (ms), last 300 frames", engine::DebugOptionKind::Graph);
  graph.readSamples = [] {
    const auto* frames = RunService<engine::FrameTimeHistory>();
    return frames != nullptr ? frames->Milliseconds() : std::vector<float>();
  };
  console.Add(std::move(graph));

  // The world is made by the first collider; the switch makes it early rather than be lost.
  auto physics = Page("Physics", "Debug drawing", engine::DebugOptionKind::Toggle);
  // Reading only looks the world up, so showing the page does not create one; no world reads as
  // off.
  physics.readToggle = [] {
    const auto* world = RunService<engine::PhysicsWorld>();
    return world != nullptr && world->IsDebugDrawEnabled();
  };
  // Uses Service, not the read-only RunService lookup. With no runtime the switch does nothing.
  physics.writeToggle = [](bool on) {
    if (engine::Runtime::Exists()) engine::Runtime::Current().Service<engine::PhysicsWorld>().SetDebugDrawEnabled(on);
  };
  console.Add(std::move(physics));

  auto remote = Page("Remote Settings", "As received", engine::DebugOptionKind::Text);
  remote.readText = RemoteSettingsText;
  console.Add(std::move(remote));

  auto stats = Page("Stat Store", "Values", engine::DebugOptionKind::Text);
  stats.readText = StatStoreText;
  console.Add(std::move(stats));

  auto tail = Page("Log", "Last lines", engine::DebugOptionKind::Text);
  tail.readText = [] {
    const auto* log = RunService<engine::LogTail>();
    return log != nullptr ? log->Text() : std::string();
  };
  console.Add(std::move(tail));
}

}  // namespace app
