#pragma once
// game/debug/DebugConsoleOptions.h — the game's options page of the in-game debug console.
//
// Holds no state of its own: every value reads, and every field writes, the real game state at the
// moment the console asks, so setting "Level" or the leaderboard values saves the player data at
// once. OnStartup registers the page with a console (the process-wide one by default).
//
// A/B-test buttons send the group through the backend's reporting; on success the whole settings
// store is cleared and the application quits, so the next start registers afresh with the new
// group. On failure nothing changes.
#include <cstdint>
#include <string>

namespace engine {
class DebugConsole;
}

namespace Game::Scripts {

class DebugConsoleOptions {
 public:
  static DebugConsoleOptions& Current();

  void OnStartup();
  void OnStartup(engine::DebugConsole& console);
  // The console's change notification; nothing here raises it.
  void OnPropertyChanged(const std::string& propertyName);

  // "Jenkins Informations"
  std::string ItemName() const;
  std::string BuildNumber() const;
  std::string BuildParameters() const;
  // "Device Options"
  void ClearSettingsStore();
  // "Game Options"
  void AddMoney();
  // "GamePlay"
  std::string PlayerId() const;
  std::string ConnectedServer() const;
  std::int32_t Level() const;
  void SetLevel(std::int32_t value);
  // "AbTest"
  int ABTestId() const;
  void SetABTestId(int value);
  int ABTestGroup() const;
  void SetABTestGroup(int value);
  void UpdateAbTest();
  void ClearAbTest();
  // "AnalyticsTest"
  void SendStringAndIntParameter();
  void SendOnlyStringParameter();
  // "Leaderboard"
  std::string LeagueData() const;
  std::int32_t League() const;
  void SetLeague(std::int32_t value);
  std::int32_t PositionInTheLeague() const;
  void SetPositionInTheLeague(std::int32_t value);

  static constexpr std::int32_t AddedMoney = 100000;

 private:
  static void SendAbTest(int abTestId, int abTestGroup);
  static void ClearStoreAndQuit();
};

}  // namespace Game::Scripts
