#pragma once
// backend/core/TavGm.h — the static facade of the client for the game backend ("GM").
//
// Features
//   - registers the device once per run (the initialize request) and retries every 10 seconds of
//     real time until it succeeds: the first attempt waits 5 s for an answer, every later one 10 s
//   - keeps what the other backend features need: the player id, the server time, the server's
//     game settings and the whole parsed initialize answer (Parameters)
//   - builds the common request form (CreateRequest) that every backend call starts with
//
// Life
//   Create(gameSettings) once (the backend controller does it when it is created), then
//   Initialize(config) on the controller's first frame. Both need a running engine::Runtime for the
//   routines; HTTP answers arrive only while the frame loop pumps engine::net::HttpClient
//   (HttpClient::AttachToFrameLoop). All state lives in the service context
//   (TarvoUtils::ServiceContext) and ends with the run; the installed factories stay.
//
// Hooks for the other backend services
//   - Initialized(parameters, gameSettings) fires once on success; IsInitialized() is already true
//     inside its handlers, Status() becomes Initialized right after them. The remote settings read
//     Parameters()["settings"], live tune Parameters()["qualitySetting"].
//   - StatusChanged(status) fires on every change; Failed and WaitingToConnectInternet are the
//     cue for offline fallbacks.
//   - RemoteSettings(): the provider is made by the factory its module installs
//     (SetRemoteSettingsFactory), so this core does not depend on that module.
//
// Design decisions
//   - The "constructor" of the facade is Create(): the state is static because every service and
//     the game reach it without a handle, and static events must exist before Create so that a
//     provider can subscribe first.
//   - A base URL on a loopback address counts as reachable whatever the machine's interfaces say,
//     so development and tests work without a network.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backend/core/TavGmConfig.h"
#include "backend/core/TavGmGameSettings.h"
#include "backend/core/TavGmJson.h"
#include "engine/core/Signal.h"
#include "engine/core/Routine.h"
#include "engine/net/HttpForm.h"
#include "foundation/utils/DateTime.h"

namespace TarvoGM {

namespace RemoteSettings {
class TavRemoteSettingsProvider;
}
using TavRemoteSettingsProviderPtr = std::shared_ptr<RemoteSettings::TavRemoteSettingsProvider>;
class TavGmReporting;
class TavGmLiveTune;
class TavGmPlayerProgress;

class TavGm {
 public:
  enum class InitializationStatus : std::int32_t {
    Failed = -1,  // the last attempt failed; a retry is scheduled
    NotStarted = 0,
    Initializing = 1,                       // a request is being prepared or sent
    RetryingToSolveConnectionProblems = 2,  // a retry request is in flight
    WaitingToConnectInternet = 3,           // asked to initialize while there was no connection
    Initialized = 5,
  };

  // A routine wait: ends when the predicate holds or when the time (scaled seconds) has run out.
  // Each check first takes the frame's scaled delta time off the remaining time; once that is at
  // or below 0 the predicate is no longer asked. co_yield it directly.
  class WaitUntilWithTimeout {
   public:
    WaitUntilWithTimeout(std::function<bool()> predicate, float timeoutSeconds);
    bool KeepWaiting();
    float RemainingSeconds() const { return _state->remaining; }
    operator engine::Wait() const;  // NOLINT(google-explicit-constructor): used as co_yield value

   private:
    struct State {
      std::function<bool()> predicate;
      float remaining;
    };
    std::shared_ptr<State> _state;
  };

  using InitializedSink = engine::Sink<const JsonDictionary&, TavGmGameSettings&>;
  using RemoteSettingsFactory = std::function<TavRemoteSettingsProviderPtr()>;

  static constexpr double ClientApiVersion = 1.2;         // sent with every request as "1.2"
  static constexpr float RetryIntervalInSeconds = 10.0f;  // real time between a failure and the next try
  static constexpr double FirstAttemptTimeoutInSeconds = 5.0;
  static constexpr double RetryAttemptTimeoutInSeconds = 10.0;

  static InitializedSink Initialized();
  static engine::Sink<InitializationStatus> StatusChanged();

  // The facade's constructor: stores the game settings, then creates the reporting, live-tune and
  // progress services in that order (each whose module installed its factory). A second call is
  // an error, logged.
  static void Create(TavGmGameSettings gameSettings);
  static bool IsCreated();

  // Starts registration; see TavGm.cpp for the steps.
  static void Initialize(std::shared_ptr<TavGmConfig> config);

  static bool IsInitialized() { return PlayerId() != 0; }
  static InitializationStatus Status();
  static TavGmConfig* Config();  // nullptr before Initialize
  static std::int64_t PlayerId();
  static TavGmGameSettings& GameSettings();
  // The parsed body of the last initialize answer (a JSON null before one arrived). The same
  // object every time, so handlers may keep a reference.
  static const JsonDictionary& Parameters();
  static TarvoUtils::DateTime ServerTimeNow();        // device UTC corrected by the server's clock once initialized
  static TarvoUtils::DateTime ServerTime();           // the last server time received (MinValue before)
  static double ServerClientTimeDifferenceSeconds();  // device UTC minus server time; 0 before
  // Milliseconds since 1970-01-01 UTC, as the backend sends it.
  static void SetServerTime(std::int64_t unixMilliseconds);

  static int SimulatePlatform();  // platform code reported on desktop builds, 0 by default
  static void SetSimulatePlatform(int platform);
  static std::string TavGmTrackerUrl();  // the base URL, ends with "/tracker"

  static void DoAfterInitialized(std::function<void(const JsonDictionary&, TavGmGameSettings&)> action);
  static void DoAfterInitialized(std::function<void()> action);

  // A new form holding "clientApiVersion", "secretKey" and "gameId", in that order.
  static engine::net::HttpForm CreateRequest();
  // Opens this application's store page (Play Store form on Android, App Store form elsewhere).
  static void OpenStorePage();
  static std::string StorePageUrl();

  // Created on first access by the installed factory; nullptr while none is installed.
  static TavRemoteSettingsProviderPtr RemoteSettings();
  static void SetRemoteSettingsFactory(RemoteSettingsFactory factory);

  // Event, session and attribution reporting; made by Create with the factory the reporting
  // module installs (TavGmReporting::InstallFactory), nullptr before Create or without one.
  using ReportingFactory = std::function<std::shared_ptr<TavGmReporting>()>;
  static TavGmReporting* Reporting();
  static void SetReportingFactory(ReportingFactory factory);

  // Live quality tuning and player progress; made by Create (after reporting, live tune first)
  // with the factories their modules install (TavGmLiveTune::InstallFactory,
  // TavGmPlayerProgress::InstallFactory), nullptr before Create or without one. Progress is given
  // the game settings' PersistentProgressEnabled.
  using LiveTuneFactory = std::function<std::shared_ptr<TavGmLiveTune>()>;
  using PlayerProgressFactory = std::function<std::shared_ptr<TavGmPlayerProgress>(bool persistentProgressEnabled)>;
  static TavGmLiveTune* LiveTune();
  static TavGmPlayerProgress* PlayerProgress();
  static void SetLiveTuneFactory(LiveTuneFactory factory);
  static void SetPlayerProgressFactory(PlayerProgressFactory factory);

 private:
  friend class TavGmInitializer;
  static void SetStatus(InitializationStatus status);
};

const char* ToString(TavGm::InitializationStatus status);

}  // namespace TarvoGM
