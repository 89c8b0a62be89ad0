/*
 * Builds the debug console page from small option records whose callbacks lead back to this
 * object's getters, setters and actions. Those go on to the player data, the backend
 * configuration, the build information or the analytics when they are called, so the page caches
 * nothing. The settings button and a successful A/B-test update end in the same step, which wipes
 * the settings store and quits.
 */
#include "game/debug/DebugConsoleOptions.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "analytics/TavAnalyticsController.h"
#include "backend/core/TavGm.h"
#include "backend/reporting/TavGmReporting.h"
#include "engine/core/Runtime.h"
#include "engine/debug_console/DebugConsole.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/log/TavLog.h"
#include "game/flow/JenkinsBuffer.h"
#include "game/leaderboard/LeaderboardTableElement.h"
#include "game/screens/GameOverPanel.h"
#include "game/stats/player/PlayerData.h"
#include "navigation/Nav.h"
#include "navigation/PanelManager.h"

namespace Game::Scripts {

namespace {

// Built on first use, so it does not depend on the order in which globals of other files are
// initialised.
const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("DebugConsoleOptions", TarvoLog::DebugLevels::Info);
  return log;
}

// Sets a reader and no writer, so the entry is for display only. The sort field keeps the default
// of DebugOption.
engine::DebugOption Text(const char* category, const char* name, std::function<std::string()> read) {
  engine::DebugOption option;
  option.category = category;
  option.name = name;
  option.kind = engine::DebugOptionKind::Text;
  option.readText = std::move(read);
  return option;
}

// The reader and writer are moved into the option, which then owns them. Without an explicit sort
// the entry gets INT_MAX, the largest value an int can hold.
engine::DebugOption Integer(const char* category, const char* name, std::function<int()> read,
                            std::function<void(int)> write, int sort = INT_MAX) {
  engine::DebugOption option;
  option.category = category;
  option.name = name;
  option.sort = sort;
  option.kind = engine::DebugOptionKind::Integer;
  option.readInteger = std::move(read);
  option.writeInteger = std::move(write);
  return option;
}

engine::DebugOption Button(const char* category, const char* name, std::function<void()> invoke, int sort = INT_MAX) {
  engine::DebugOption option;
  option.category = category;
  option.name = name;
  option.sort = sort;
  option.kind = engine::DebugOptionKind::Button;
  option.invoke = std::move(invoke);
  return option;
}

PlayerData& Player() { return PlayerData::Instance(); }

}  // namespace

// The page lives in a function static, so the pointer that OnStartup hands to its callbacks stays
// valid until the process shuts down its statics.
DebugConsoleOptions& DebugConsoleOptions::Current() {
  static DebugConsoleOptions options;
  return options;
}

void DebugConsoleOptions::OnStartup() { OnStartup(engine::DebugConsole::Shared()); }

void DebugConsoleOptions::OnStartup(engine::DebugConsole& console) {
  // The callbacks capture this raw pointer. A page other than Current() must therefore outlive the
  // options it adds to a console.
  auto* self = this;
  console.Add(Text("Jenkins Informations", "ItemName", [self] { return self->ItemName(); }));
  console.Add(Text("Jenkins Informations", "BuildNumber", [self] { return self->BuildNumber(); }));
  console.Add(Text("Jenkins Informations", "BuildParameters", [self] { return self->BuildParameters(); }));
  console.Add(Button("Device Options", "ClearSettingsStore", [self] { self->ClearSettingsStore(); }));
  console.Add(Button("Game Options", "AddMoney", [self] { self->AddMoney(); }));
  console.Add(Text("GamePlay", "PlayerId", [self] { return self->PlayerId(); }));
  console.Add(Text("GamePlay", "ConnectedServer", [self] { return self->ConnectedServer(); }));
  console.Add(Integer(
      "GamePlay", "Level", [self] { return self->Level(); }, [self](int v) { self->SetLevel(v); }));
  // Sort values 4 to 7 rank the A/B-test entries: id, group, update, clear. A new entry in this
  // category needs a number that fits among them.
  console.Add(Integer(
      "AbTest", "ABTestId", [self] { return self->ABTestId(); }, [self](int v) { self->SetABTestId(v); }, 4));
  console.Add(Integer(
      "AbTest", "ABTestGroup", [self] { return self->ABTestGroup(); }, [self](int v) { self->SetABTestGroup(v); }, 5));
  console.Add(Button(
      "AbTest", "Update AbTest", [self] { self->UpdateAbTest(); }, 6));
  console.Add(Button(
      "AbTest", "Clear AbTest", [self] { self->ClearAbTest(); }, 7));
  console.Add(Button("AnalyticsTest", "SendStringAndIntParameter", [self] { self->SendStringAndIntParameter(); }));
  console.Add(Button("AnalyticsTest", "SendOnlyStringParameter", [self] { self->SendOnlyStringParameter(); }));
  console.Add(Text("Leaderboard", "LeagueData", [self] { return self->LeagueData(); }));
  console.Add(Integer(
      "Leaderboard", "League", [self] { return self->League(); }, [self](int v) { self->SetLeague(v); }));
  console.Add(Integer(
      "Leaderboard", "PositionInTheLeague", [self] { return self->PositionInTheLeague(); },
      [self](int v) { self->SetPositionInTheLeague(v); }));
}

void DebugConsoleOptions::OnPropertyChanged(const std::string& /*propertyName*/) {}

std::string DebugConsoleOptions::ItemName() const { return JenkinsBuffer::ItemName; }
std::string DebugConsoleOptions::BuildNumber() const { return JenkinsBuffer::BuildNumber; }

std::string DebugConsoleOptions::BuildParameters() const {
  std::string parameters = JenkinsBuffer::BuildParameters;
  // Works on a copy, so the buffer keeps its commas. "A=1,B=2" is shown as two lines; a comma
  // inside a value breaks the line as well.
  std::replace(parameters.begin(), parameters.end(), ',', '\n');
  return parameters;
}

void DebugConsoleOptions::ClearSettingsStore() { ClearStoreAndQuit(); }

// Saturates: a tester pressing the button many times must not wrap the balance negative.
void DebugConsoleOptions::AddMoney() {
  const std::int32_t amount = Player().CurrencyAmount();
  // The room left is computed first because adding and then checking would already overflow a
  // signed integer. At a balance of 2147480000 the room is 3647, so 3647 is added instead of
  // 100000; at the maximum nothing is added.
  const std::int32_t room = std::numeric_limits<std::int32_t>::max() - amount;
  Player().SetCurrencyAmount(amount + std::min(AddedMoney, room));
}

std::string DebugConsoleOptions::PlayerId() const {
  const std::int64_t id = TarvoGM::TavGm::PlayerId();
  // An id of 0 counts as not assigned yet and is shown as text instead of a number.
  return id == 0 ? "Not Initialized yet." : std::to_string(id);
}

std::string DebugConsoleOptions::ConnectedServer() const { return "GM : " + TarvoGM::TavGm::TavGmTrackerUrl(); }

std::int32_t DebugConsoleOptions::Level() const { return Player().PlayerLevel(); }
void DebugConsoleOptions::SetLevel(std::int32_t value) { Player().SetPlayerLevel(value); }

// Before the backend is configured there is nothing to show or edit: 0 and the edit is dropped.
int DebugConsoleOptions::ABTestId() const {
  const auto* config = TarvoGM::TavGm::Config();
  return config != nullptr ? config->AbTestId() : 0;
}
void DebugConsoleOptions::SetABTestId(int value) {
  // Only the configuration in memory is addressed here; nothing is sent until UpdateAbTest reads
  // the id and group back.
  if (auto* config = TarvoGM::TavGm::Config()) config->SetAbTestId(value);
}
int DebugConsoleOptions::ABTestGroup() const {
  const auto* config = TarvoGM::TavGm::Config();
  return config != nullptr ? config->AbTestGroup() : 0;
}
void DebugConsoleOptions::SetABTestGroup(int value) {
  if (auto* config = TarvoGM::TavGm::Config()) config->SetAbTestGroup(value);
}

// Sends what the two fields show at this moment, so both must be edited before the button is
// pressed. Without a configuration both read 0, which makes this the same request as ClearAbTest.
void DebugConsoleOptions::UpdateAbTest() { SendAbTest(ABTestId(), ABTestGroup()); }
void DebugConsoleOptions::ClearAbTest() { SendAbTest(0, 0); }

void DebugConsoleOptions::SendAbTest(int abTestId, int abTestGroup) {
  auto* reporting = TarvoGM::TavGm::Reporting();
  if (reporting == nullptr) {
    Log().Warning("The backend client is not running; the A/B-test group was not sent.");
    return;
  }
  // The callback captures nothing and calls a static method, so it does not depend on this page or
  // on the local reporting pointer when it runs.
  reporting->UpdateAbTestAttributes(abTestId, abTestGroup, [](bool success) {
    if (success) ClearStoreAndQuit();
  });
}

void DebugConsoleOptions::ClearStoreAndQuit() {
  // The store is emptied before quitting is requested. The wipe needs no runtime, so it also
  // happens when none exists; only the quit is skipped then.
  engine::Settings().DeleteAll();
  if (engine::Runtime::Exists()) engine::Runtime::Current().Quit();
}

void DebugConsoleOptions::SendStringAndIntParameter() {
  // The two test events differ in their second parameter: an integer here, a string under the same
  // key in the other. The value types are spelled out so that 33 goes in as a 32-bit integer and
  // the text as a std::string.
  TarvoAnalytics::TavAnalyticsController::Report(
      "Test Event 1", std::nullopt,
      TarvoAnalytics::AnalyticsParameters{{"TestKey1", std::string("TestValue1")}, {"TestKey2", std::int32_t{33}}});
}

void DebugConsoleOptions::SendOnlyStringParameter() {
  TarvoAnalytics::TavAnalyticsController::Report(
      "Test Event 2", std::nullopt,
      TarvoAnalytics::AnalyticsParameters{{"TestKey1", std::string("TestValue1")},
                                          {"TestKey2", std::string("TestValue2")}});
}

// Walks from the panel manager to the game-over panel and on to its leaderboard table, and returns
// an empty text as soon as one link is absent.
std::string DebugConsoleOptions::LeagueData() const {
  auto* panels = TarvoNavigation::Nav::Panel();
  if (panels == nullptr) return "";
  // A dynamic_cast of null yields null, so the check below covers both a panel that was not found
  // and one of another type.
  auto* panel = dynamic_cast<GameOverPanel*>(panels->GetPanelView("GameOverPanel"));
  if (panel == nullptr) return "";
  auto* table =
      dynamic_cast<Protokit::TarvoFakeLeaderboard::UI::LeaderboardTableElement*>(panel->LeaderboardTableElement());
  if (table == nullptr) return "";
  std::string text;
  for (const auto& league : table->LeagueData()) {
    // Each league starts with a line break and ends with one, which leaves an empty line between
    // two leagues.
    text += "\nLeague Name: " + league.LeagueName;
    text += fmt::format("\nTotal Competitors: {0}", league.PlayerCount);
    text += fmt::format("\nMin Progress: {0}", league.MINProgressAmount);
    text += fmt::format("\nMax Progress: {0}\n", league.MAXProgressAmount);
  }
  return text;
}

std::int32_t DebugConsoleOptions::League() const { return Player().LeaderboardLeagueIndex(); }
// The number is passed on as typed, with no range check on this side.
void DebugConsoleOptions::SetLeague(std::int32_t value) { Player().SetLeaderboardLeagueIndex(value); }
std::int32_t DebugConsoleOptions::PositionInTheLeague() const { return Player().LeaderboardPosition(); }
void DebugConsoleOptions::SetPositionInTheLeague(std::int32_t value) { Player().SetLeaderboardPosition(value); }

}  // namespace Game::Scripts
