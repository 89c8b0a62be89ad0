/*
 * Holds the backend client's state for one run and carries out its registration with the server.
 * Initialize stores the configuration, waits for a connection and starts InitializeRoutine, which
 * posts the form and passes the answer to Apply or Fail. Fail schedules another Initialize, so
 * attempts repeat until one is accepted. The state lives in the service context and can be reset
 * at a wait, so delayed code carries a token of its lifetime and checks it before touching the
 * state. The module factories are kept apart and survive such a reset.
 */
#include "backend/core/TavGm.h"

#include <fmt/format.h>

#include "backend/core/OutsideLog.h"
#include "backend/core/TavGmBackendSettings.h"
#include "backend/core/TavGmInitializeResponse.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/Device.h"
#include "foundation/log/TavLog.h"
#include "foundation/routines/CoroutineController.h"
#include "foundation/routines/EnumeratorExtensions.h"
#include "foundation/utils/DateTimeExtensions.h"
#include "foundation/utils/InternetConnectionController.h"
#include "foundation/utils/ServiceContext.h"

namespace TarvoGM {

using TarvoUtils::DateTime;
using Status = TavGm::InitializationStatus;

namespace {

// Everything that ends with the run. A reset replaces it as a whole, so a reference obtained from
// GetState() must not be kept across a wait.
struct State {
  engine::Signal<const JsonDictionary&, TavGmGameSettings&> initialized;
  engine::Signal<Status> statusChanged;
  bool created = false;
  TavGmGameSettings gameSettings;
  std::shared_ptr<TavGmConfig> config;
  std::int64_t playerId = 0;
  Status status = Status::NotStarted;
  // Stays true for the rest of the run after the first failure. It selects the retry status and
  // the retry timeout for later attempts.
  bool failedOnce = false;
  JsonDictionary parameters;  // null until an initialize answer was parsed
  DateTime serverTime;
  // Positive when the device clock is ahead of the server.
  std::int64_t differenceTicks = 0;  // device UTC minus server time
  int simulatePlatform = 0;
  TavRemoteSettingsProviderPtr remoteSettings;
  std::shared_ptr<TavGmReporting> reporting;
  std::shared_ptr<TavGmLiveTune> liveTune;
  std::shared_ptr<TavGmPlayerProgress> playerProgress;
  // Held here so that the destructor can abort a request whose answer nobody will handle any more.
  std::shared_ptr<engine::net::HttpRequest> inFlight;
  // Routines and timers of a state that went away end without touching the next one.
  engine::Lifetime life;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    if (inFlight) inFlight->Abort();
    // Services go in reverse order of creation, the remote-settings provider last. While they go
    // the facade already answers from a clean state, which their destructors may look at.
    playerProgress.reset();
    liveTune.reset();
    reporting.reset();
    remoteSettings.reset();
  }
};

State& GetState() { return TarvoUtils::ServiceContext::Part<State>(); }

// How the modules plugged themselves in: wiring, not run state, so it outlives every reset.
struct Factories {
  TavGm::RemoteSettingsFactory remoteSettings;
  TavGm::ReportingFactory reporting;
  TavGm::LiveTuneFactory liveTune;
  TavGm::PlayerProgressFactory playerProgress;
};

// A function-local static instead of a part of the service context, which is what lets it outlive
// the reset. Being created on first use, it can also be filled while other statics are still being
// set up.
Factories& InstalledFactories() {
  static Factories factories;
  return factories;
}

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("TavGm", TarvoLog::DebugLevels::Debug);
  return log;
}

// A backend on this machine is reachable whatever the network interfaces report.
void CountLoopbackBackendAsReachable() {
  if (!TavGmBackendSettings::IsLoopbackUrl(TavGm::TavGmTrackerUrl())) return;
  // The device's own report is kept when it shows a network; only "none" (0) is replaced, by a
  // local network.
  TarvoUtils::InternetConnectionController::SetReachabilitySource([] {
    const int device = static_cast<int>(engine::Device::Reachability());
    return device != 0 ? device : static_cast<int>(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  });
  // Initialize asks HasConnection() right after this, so the new source has to be consulted first.
  TarvoUtils::InternetConnectionController::Refresh();
}

std::string FormatFloat(float value) { return fmt::format("{}", value); }

engine::net::HttpForm BuildInitializeForm(const TavGmConfig& config, bool* advertiserIdAdded) {
  engine::net::HttpForm form = TavGm::CreateRequest();
  form.Add("platform", std::to_string(config.PlatformId()));
  form.Add("environment", std::to_string(config.Environment()));
  form.Add("deviceId", config.DeviceId());
  form.Add("userAge", std::to_string(config.UserAge()));
  form.Add("lang", config.Language());
  form.Add("deviceModel", config.DeviceModel());
  form.Add("deviceOs", config.DeviceOs());
  form.Add("clientVersion", FormatFloat(config.ClientVersion()));
  // Read once, so the form and the flag returned to the caller agree on whether the id was sent.
  const std::string advertisingId = config.AdvertisingId();
  *advertiserIdAdded = !advertisingId.empty();
  if (*advertiserIdAdded) form.Add("advertiserId", advertisingId);
  return form;
}

void LogInitializeValues(const TavGmConfig& config) {
  Log().Debug(
      fmt::format("Initialize: \nGameId: {0}\nPlatform: {1}\nDeviceId: {2}\nAdvertisingId: {3}\nUserAge: {4}"
                  "\nLanguage: {5}\nDeviceModel: {6}\nDeviceOs: {7}",
                  config.GameId(), config.PlatformId(), config.DeviceId(), config.AdvertisingId(), config.UserAge(),
                  config.Language(), config.DeviceModel(), config.DeviceOs()));
}

void RunFailureStep() {
  State& s = GetState();
  // Set before the timer is started, so the next attempt is already known to be a retry.
  s.failedOnce = true;
  TarvoCoroutine::CoroutineController::DoAfterGivenTime(
      TavGm::RetryIntervalInSeconds,
      [alive = s.life.Token()] {
        // The configuration is looked up when the timer fires, and only after the token shows that
        // the state still exists. Going through Initialize repeats the connection check, so a
        // retry without a network waits for one instead of failing again.
        if (alive.IsAlive()) TavGm::Initialize(GetState().config);
      },
      std::nullopt, TarvoCoroutine::IfExists::Refuse, engine::TimeMode::Unscaled);
}

}  // namespace

// Applies an accepted initialize answer; kept apart from the routine so the order of effects reads
// in one place: player id, A/B values, advertising flag, game settings, server time, event, status.
class TavGmInitializer {
 public:
  static void Apply(TavGmInitializeResponse response, bool advertiserIdSent) {
    State& s = GetState();
    s.parameters = std::move(response.Parameters);
    s.playerId = response.PlayerId;
    // Parts that the answer leaves out keep their present values, here and for the game settings
    // and server time below.
    if (response.AbTest) {
      s.config->SetAbTestId(response.AbTest->first);
      s.config->SetAbTestGroup(response.AbTest->second);
    }
    // Marked only when this request really carried the id; an attempt sent without one leaves the
    // flag alone.
    if (advertiserIdSent) s.config->SetIsAdvertisingIdUpdated(true);
    if (response.GameSettings) s.gameSettings.CopyFrom(*response.GameSettings);
    if (response.ServerTimeMilliseconds) TavGm::SetServerTime(*response.ServerTimeMilliseconds);
    // Raised after the values above are in place, so handlers read the server's settings, and
    // before the status changes. A StatusChanged handler therefore runs after the Initialized
    // handlers.
    s.initialized.Raise(s.parameters, s.gameSettings);
    TavGm::SetStatus(Status::Initialized);
    Log().Debug(fmt::format("Initialization to GM server completed! PlayerId: {0}", s.playerId), "InitializeRoutine");
  }

  static void Fail(const engine::net::HttpRequest& request) {
    OutsideLog::RequestFailed(Log(), "Initialization FAILED!", request);
    // The retry is arranged before the status is announced, so a handler of Failed runs with the
    // next attempt already scheduled.
    RunFailureStep();
    TavGm::SetStatus(Status::Failed);
  }

  // Each wait may outlive the state (a reset): the state is looked up again only while alive.
  static engine::Routine InitializeRoutine(engine::AliveToken alive) {
    State* s = &GetState();
    // Initialize made the same check, but the wait for a connection lies between the two, and
    // another attempt may have succeeded meanwhile.
    if (TavGm::IsInitialized()) {
      Log().Error("Already initialized!", "InitializeRoutine");
      co_return;
    }
    // A shared copy keeps the configuration alive through the waits, even if a reset drops the
    // state that owned it.
    std::shared_ptr<TavGmConfig> config = s->config;
    // Waits are built as named locals before co_yield: g++ 12 mis-destroys non-trivial
    // temporaries inside a co_yield expression (a shared_ptr captured there lost a reference).
    if (engine::Device::Platform() == engine::RuntimePlatform::IPhone) {
      // Gives the advertising id up to five seconds to arrive. After that the routine goes on
      // without it, and an empty id is left out of the form. Other platforms skip this wait.
      engine::Wait advertisingId =
          TavGm::WaitUntilWithTimeout([config] { return config->IsAdvertisingIdReceived; }, 5.0f);
      co_yield std::move(advertisingId);
    }
    if (!alive.IsAlive()) co_return;
    // Looked up again after the wait, following the token check, instead of trusting the pointer
    // from before it.
    s = &GetState();

    LogInitializeValues(*config);
    bool advertiserIdSent = false;
    engine::net::HttpForm form = BuildInitializeForm(*config, &advertiserIdSent);
    const std::string baseUrl = TavGm::TavGmTrackerUrl();
    // HttpRequest never sends chunked bodies nor the 100-continue handshake.
    auto request = engine::net::HttpRequest::Post(baseUrl + "/initialize", std::move(form));
    Log().Debug("Sending INITIALIZATION request to server: " + baseUrl);
    // Replaces the Initializing status set just before the routine started; a first attempt keeps
    // that one.
    if (s->failedOnce) TavGm::SetStatus(Status::RetryingToSolveConnectionProblems);
    request->SetTimeoutSeconds(s->failedOnce ? TavGm::RetryAttemptTimeoutInSeconds
                                             : TavGm::FirstAttemptTimeoutInSeconds);
    // Stored before sending, so there is no moment at which a running request could not be aborted
    // by a reset.
    s->inFlight = request;
    engine::net::HttpClient::Shared().Send(request);
    engine::Wait answer = engine::WaitUntil([request] { return request->IsDone(); });
    co_yield std::move(answer);
    if (!alive.IsAlive()) co_return;
    // Safe to clear only because the token was checked first: after a reset this slot would belong
    // to a new state and perhaps to its request.
    GetState().inFlight.reset();
    Log().Debug("Received initialization response.");

    // Whatever is not accepted goes to Fail and is retried, whether the transport failed or the
    // server refused.
    TavGmInitializeResponse response = TavGmInitializeResponse::Read(request->StatusCode(), request->Text());
    if (response.Accepted) Apply(std::move(response), advertiserIdSent);
    else Fail(*request);
  }
};

// ---- WaitUntilWithTimeout ----

TavGm::WaitUntilWithTimeout::WaitUntilWithTimeout(std::function<bool()> predicate, float timeoutSeconds)
    : _state(std::make_shared<State>(State{std::move(predicate), timeoutSeconds})) {}

bool TavGm::WaitUntilWithTimeout::KeepWaiting() {
  // Each call uses up one frame's time, so it must be called once per frame. With a limit of 5
  // seconds and frames of 0.5, calls one to nine ask the predicate; the tenth reaches 0 and ends
  // the wait without asking.
  _state->remaining -= engine::Time::DeltaTime();
  if (_state->remaining <= 0.0f) return false;
  return !(_state->predicate && _state->predicate());
}

TavGm::WaitUntilWithTimeout::operator engine::Wait() const {
  // The copy shares _state through its pointer, so the original and the wait made from it count
  // down the same remaining time. The sense is turned round because WaitUntil wants to know when
  // to stop.
  auto self = *this;
  return engine::WaitUntil([self]() mutable { return !self.KeepWaiting(); });
}

// ---- facade ----

TavGm::InitializedSink TavGm::Initialized() { return GetState().initialized.Sink(); }
engine::Sink<Status> TavGm::StatusChanged() { return GetState().statusChanged.Sink(); }

void TavGm::Create(TavGmGameSettings gameSettings) {
  State& s = GetState();
  if (s.created) {
    Log().Error("TavGm is created already; the new game settings are ignored", "Create");
    return;
  }
  // The flag and the settings are set before the factories run, so a module that looks at the
  // facade while it is being built finds it created and its settings filled in.
  s.created = true;
  s.gameSettings = std::move(gameSettings);
  const Factories& factories = InstalledFactories();
  if (factories.reporting) s.reporting = factories.reporting();
  if (factories.liveTune) s.liveTune = factories.liveTune();
  // Reads the stored settings, because the parameter has been moved from.
  if (factories.playerProgress) s.playerProgress = factories.playerProgress(s.gameSettings.PersistentProgressEnabled);
  // Reporting, live tune and progress, in that order, each by the factory its module installed
  // (a module that installed none is simply absent).
}

bool TavGm::IsCreated() { return GetState().created; }

void TavGm::Initialize(std::shared_ptr<TavGmConfig> config) {
  State& s = GetState();
  if (IsInitialized()) {
    Log().Error("Already initialized!", "Initialize");
    return;
  }
  if (!config) {
    Log().Error("Initialize needs a configuration", "Initialize");
    return;
  }
  // Stored before the game id is checked, so Config() is available even when registration is
  // refused. The refusal leaves the status untouched, which the controller's Start looks for.
  s.config = std::move(config);
  if (s.config->GameId() == 0) {
    Log().Error("Please change default gameId to a valid value!");
    return;
  }
  CountLoopbackBackendAsReachable();
  using TarvoUtils::InternetConnectionController;
  if (!InternetConnectionController::HasConnection()) SetStatus(InitializationStatus::WaitingToConnectInternet);
  // The callback can come much later, so it carries the token and does nothing if the state has
  // been reset since.
  InternetConnectionController::DoAfterConnectionAvailable([alive = s.life.Token()] {
    if (!alive.IsAlive()) return;
    Log().Debug("Initialization is started");
    SetStatus(InitializationStatus::Initializing);
    TarvoCoroutine::EnumeratorExtensions::StartCoroutine(TavGmInitializer::InitializeRoutine(alive));
  });
}

Status TavGm::Status() { return GetState().status; }
TavGmConfig* TavGm::Config() { return GetState().config.get(); }
std::int64_t TavGm::PlayerId() { return GetState().playerId; }
TavGmGameSettings& TavGm::GameSettings() { return GetState().gameSettings; }
const JsonDictionary& TavGm::Parameters() { return GetState().parameters; }

DateTime TavGm::ServerTimeNow() {
  const DateTime now = DateTime::UtcNow();
  // Subtracts the offset measured at registration: if the device read 12:00:10 when the server
  // said 12:00:00, a device time of 12:05:10 gives 12:05:00. Before registration the device's UTC
  // time is returned unchanged.
  return IsInitialized() ? now.AddTicks(-GetState().differenceTicks) : now;
}

DateTime TavGm::ServerTime() { return GetState().serverTime; }

double TavGm::ServerClientTimeDifferenceSeconds() {
  // The cast comes before the division, so parts of a second are kept.
  return static_cast<double>(GetState().differenceTicks) / DateTime::TicksPerSecond;
}

void TavGm::SetServerTime(std::int64_t unixMilliseconds) {
  State& s = GetState();
  s.serverTime = TarvoUtils::DateTimeExtensions::FromUnixTimestamp(unixMilliseconds);
  s.differenceTicks = DateTime::UtcNow().Ticks() - s.serverTime.Ticks();
  Log().Info(fmt::format("Server Time is set to {0} Time Difference is {1}", ServerTimeNow().ToString(),
                         ServerClientTimeDifferenceSeconds()));
}

int TavGm::SimulatePlatform() { return GetState().simulatePlatform; }
void TavGm::SetSimulatePlatform(int platform) { GetState().simulatePlatform = platform; }
std::string TavGm::TavGmTrackerUrl() { return TavGmBackendSettings::Current().TrackerUrl; }

void TavGm::DoAfterInitialized(std::function<void(const JsonDictionary&, TavGmGameSettings&)> action) {
  State& s = GetState();
  if (IsInitialized()) {
    action(s.parameters, s.gameSettings);
    return;
  }
  // The handler has to know its own id to unsubscribe, but the id exists only after Subscribe
  // returns. The shared slot is captured first and filled afterwards.
  auto id = std::make_shared<engine::HandlerId>(0);
  *id = Initialized().Subscribe(
      [id, action = std::move(action)](const JsonDictionary& parameters, TavGmGameSettings& settings) {
        // Unsubscribes before the action runs, so the action is not called again by a later event.
        Initialized().Unsubscribe(*id);
        action(parameters, settings);
      });
}

void TavGm::DoAfterInitialized(std::function<void()> action) {
  DoAfterInitialized([action = std::move(action)](const JsonDictionary&, TavGmGameSettings&) { action(); });
}

engine::net::HttpForm TavGm::CreateRequest() {
  engine::net::HttpForm form;
  const TavGmConfig* config = Config();
  // The form is still built without a configuration, with game id 0 and no key, and the log tells
  // the developer about it.
  if (config == nullptr)
    Log().Error("A request is created before Initialize; it carries no game identity", "CreateRequest");
  form.Add("clientApiVersion", fmt::format("{}", ClientApiVersion));
  form.Add("secretKey", config != nullptr ? config->SecretKey() : std::string());
  form.Add("gameId", std::to_string(config != nullptr ? config->GameId() : 0));
  return form;
}

// The store id comes from the server's game settings; it is percent-encoded so that it can only
// name an application, never change which page the fixed store address points to.
std::string TavGm::StorePageUrl() {
  const TavGmBackendSettings& settings = TavGmBackendSettings::Current();
  const std::string id = engine::net::HttpForm::EncodeComponent(GameSettings().AppStoreId());
  // Platforms other than Android, desktop included, get the iOS page.
  if (engine::Device::Platform() == engine::RuntimePlatform::Android) return settings.AndroidStorePagePrefix + id;
  return settings.IosStorePagePrefix + id;
}

void TavGm::OpenStorePage() { engine::Device::OpenUrl(StorePageUrl()); }

TavRemoteSettingsProviderPtr TavGm::RemoteSettings() {
  State& s = GetState();
  const RemoteSettingsFactory& factory = InstalledFactories().remoteSettings;
  // Created on first request rather than in Create, so a factory installed later still takes
  // effect as long as no provider exists. Once made, the provider stays for the run, even if the
  // factory is replaced.
  if (!s.remoteSettings && factory) s.remoteSettings = factory();
  return s.remoteSettings;
}

void TavGm::SetRemoteSettingsFactory(RemoteSettingsFactory factory) {
  InstalledFactories().remoteSettings = std::move(factory);
}

TavGmReporting* TavGm::Reporting() { return GetState().reporting.get(); }

void TavGm::SetReportingFactory(ReportingFactory factory) { InstalledFactories().reporting = std::move(factory); }

TavGmLiveTune* TavGm::LiveTune() { return GetState().liveTune.get(); }
TavGmPlayerProgress* TavGm::PlayerProgress() { return GetState().playerProgress.get(); }
void TavGm::SetLiveTuneFactory(LiveTuneFactory factory) { InstalledFactories().liveTune = std::move(factory); }
void TavGm::SetPlayerProgressFactory(PlayerProgressFactory factory) {
  InstalledFactories().playerProgress = std::move(factory);
}

void TavGm::SetStatus(InitializationStatus status) {
  State& s = GetState();
  if (s.status == status) return;
  // Stored before the event, so a handler that reads Status() gets the value it was called with.
  // An unchanged status is not announced.
  s.status = status;
  s.statusChanged.Raise(status);
}

const char* ToString(TavGm::InitializationStatus status) {
  // There is no default case, so a compiler that checks switches can point out a status added
  // without a name; a value outside the enum falls through to "Unknown".
  switch (status) {
    case Status::Failed: return "Failed";
    case Status::NotStarted: return "NotStarted";
    case Status::Initializing: return "Initializing";
    case Status::RetryingToSolveConnectionProblems: return "RetryingToSolveConnectionProblems";
    case Status::WaitingToConnectInternet: return "WaitingToConnectInternet";
    case Status::Initialized: return "Initialized";
  }
  return "Unknown";
}

}  // namespace TarvoGM
