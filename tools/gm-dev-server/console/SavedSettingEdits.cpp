/*
 * Stores setting edits as rows and replays them into the live settings at startup. Open must come
 * first, as both other methods use its table. The primary key allows one row per section and key,
 * so only the latest edit of a setting is kept.
 */
#include "tools/gm-dev-server/console/SavedSettingEdits.h"

#include <fmt/format.h>

#include "tools/gm-dev-server/SyncLog.h"

namespace gmdev {
namespace {

const char* SectionName(SettingsSection section) { return section == SettingsSection::Remote ? "remote" : "game"; }

}  // namespace

std::string SavedSettingEdits::Open() {
  bool ok = _db.Execute(
      "CREATE TABLE IF NOT EXISTS setting_edits(section TEXT, key TEXT, type TEXT, value TEXT, saved_at INTEGER,"
      " PRIMARY KEY(section, key))");
  return ok ? std::string() : std::string("cannot create the console's setting table");
}

int SavedSettingEdits::ApplyTo(LiveSettings& settings) {
  int applied = 0;
  for (const nlohmann::json& row : _db.Query("SELECT section, key, type, value FROM setting_edits ORDER BY saved_at")) {
    // Reverses SectionName; a section text other than "game" is taken as remote.
    SettingEdit edit{row["section"] == "game" ? SettingsSection::Game : SettingsSection::Remote,
                     row["key"].get<std::string>(), row["type"].get<std::string>(), row["value"].get<std::string>()};
    if (std::string error = edit.ApplyTo(settings); !error.empty()) {
      synclog::Warning(fmt::format("console: the kept edit of {0} is left out: {1}", edit.key, error));
      continue;
    }
    ++applied;
  }
  return applied;
}

// Saving a setting again replaces its type and value and renews saved_at, which moves it to the
// end of the order ApplyTo follows.
bool SavedSettingEdits::Save(const SettingEdit& edit) {
  return _db.Execute(
      "INSERT INTO setting_edits(section, key, type, value, saved_at) VALUES(?1, ?2, ?3, ?4, ?5)"
      " ON CONFLICT(section, key) DO UPDATE SET type = ?3, value = ?4, saved_at = ?5",
      {SectionName(edit.section), edit.key, edit.type, edit.value, ConsoleDb::NowMs()});
}

}  // namespace gmdev
