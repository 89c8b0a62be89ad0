/*
 * Records each SDK call in memory, then passes it to the debug log and the call log. Members are
 * updated before the log text is built, since that text is read back from them. No order between
 * the calls is enforced here; the connector sets the id before initializing.
 */
#include "analytics/GameAnalyticsSdk.h"

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsCallLog.h"
#include "foundation/log/TavLog.h"

namespace TarvoAnalytics {
namespace {

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("GameAnalyticsSdk", TarvoLog::DebugLevels::Debug);
  return log;
}

}  // namespace

GameAnalyticsSdk& GameAnalyticsSdk::Shared() {
  static GameAnalyticsSdk sdk;
  return sdk;
}

void GameAnalyticsSdk::SetCustomId(std::string_view customId) {
  _customId = customId;
  _calls.push_back("SetCustomId(" + _customId + ")");
  Log().Debug(_calls.back());
  AnalyticsCallLog::Append("GameAnalytics", "SetCustomId", {{"customId", _customId}});
}

void GameAnalyticsSdk::Initialize() {
  _initialized = true;
  _calls.emplace_back("Initialize");
  Log().Debug(_calls.back());
  AnalyticsCallLog::Append("GameAnalytics", "Initialize", nlohmann::json::object());
}

void GameAnalyticsSdk::NewDesignEvent(std::string_view eventId) {
  _designEvents.emplace_back(eventId);
  _calls.push_back("NewDesignEvent(" + _designEvents.back() + ")");
  Log().Debug(_calls.back());
  AnalyticsCallLog::Append("GameAnalytics", eventId, {{"call", "NewDesignEvent"}});
}

// Assigning a fresh object also clears the id and the initialized flag, while references from
// Shared() stay valid.
void GameAnalyticsSdk::Reset() { *this = GameAnalyticsSdk(); }

}  // namespace TarvoAnalytics
