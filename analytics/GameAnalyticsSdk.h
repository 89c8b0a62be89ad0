#pragma once
// analytics/GameAnalyticsSdk.h — our layer in place of the GameAnalytics SDK.
//
// It offers the three calls the connector makes and records what it receives, in order, so that
// tests and the debug console can see exactly what would have reached the service. Each call is
// also written to the log at debug level. One instance per process, like the SDK it stands for.
#include <string>
#include <string_view>
#include <vector>

namespace TarvoAnalytics {

class GameAnalyticsSdk {
 public:
  static GameAnalyticsSdk& Shared();

  void SetCustomId(std::string_view customId);
  void Initialize();
  void NewDesignEvent(std::string_view eventId);

  const std::string& CustomId() const { return _customId; }
  bool IsInitialized() const { return _initialized; }
  const std::vector<std::string>& DesignEvents() const { return _designEvents; }
  // Every call in order: "SetCustomId(<id>)", "Initialize", "NewDesignEvent(<id>)".
  const std::vector<std::string>& Calls() const { return _calls; }

  void Reset();  // forgets everything received (tests only)

 private:
  std::string _customId;
  bool _initialized = false;
  std::vector<std::string> _designEvents;
  std::vector<std::string> _calls;
};

}  // namespace TarvoAnalytics
