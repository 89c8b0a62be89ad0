#include "analytics/TavAnalyticsController.h"

#include "analytics/TavEngineAnalyticsConnector.h"
#include "analytics/TavGameAnalyticsConnector.h"
#include "backend/core/TavGm.h"
#include "backend/core/TavGmConfig.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/log/TavLog.h"

namespace TarvoAnalytics {
namespace {

const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log("TavAnalyticsController", TarvoLog::DebugLevels::Debug);
  return log;
}

}  // namespace

TavAnalyticsController::TavAnalyticsController() = default;
TavAnalyticsController::~TavAnalyticsController() = default;

namespace {
engine::Signal<const std::string&, std::optional<float>, const std::optional<AnalyticsParameters>&> reportSentSignal;
engine::Signal<> analyticsControllerInitializedSignal;
}  // namespace

TavAnalyticsController::ReportSentSink TavAnalyticsController::ReportSent() { return reportSentSignal.Sink(); }

engine::Sink<> TavAnalyticsController::AnalyticsControllerInitialized() {
  return analyticsControllerInitializedSignal.Sink();
}

void TavAnalyticsController::OnAwake() {
  engine::Runtime::Current().DontDestroyOnLoad(GetGameObject());
  // Created in this order so that the engine connector comes first in every broadcast.
  _connectors[SupportedAnalyticsTools::EngineAnalytics] = std::make_unique<TavEngineAnalyticsConnector>();
  _connectors[SupportedAnalyticsTools::GameAnalytics] = std::make_unique<TavGameAnalyticsConnector>();
  Log().Debug("Initializing the controller.");

  if (engine::Settings().HasKey(LegacyFirstLevelCompletedKey)) {
    Log().Debug("Replacing facebook level completed key.");
    SetFirstLevelCompleted();
  }

  // Connectors listen first: queued behind their own start, "FirstOpen" reaches GameAnalytics only
  // after its SDK has been initialized with the player id.
  analyticsControllerInitializedSignal.Raise();
  TarvoGM::TavGm::DoAfterInitialized([] {
    const TarvoGM::TavGmConfig* config = TarvoGM::TavGm::Config();
    if (config != nullptr && config->IsFirstSession()) Report(FirstOpenEvent);
  });
}

TavAnalyticsConnectorBase* TavAnalyticsController::Connector(SupportedAnalyticsTools tool) const {
  auto found = _connectors.find(tool);
  return found == _connectors.end() ? nullptr : found->second.get();
}

void TavAnalyticsController::Report(std::string_view eventName, std::optional<float> valueToSum,
                                    std::optional<AnalyticsParameters> parameters) {
  if (!reportSentSignal.HasHandlers()) return;
  reportSentSignal.Raise(std::string(eventName), valueToSum, parameters);
}

void TavAnalyticsController::ReportFirstLevelCompleted() {
  if (IsFirstLevelCompleted()) return;
  SetFirstLevelCompleted();
  Report(FirstLevelCompletedEvent);
}

bool TavAnalyticsController::IsFirstLevelCompleted() {
  return engine::Settings().GetInt(FirstLevelCompletedKey, 0) == 1;
}

// Written through at once: a crash right after must not report the level a second time.
void TavAnalyticsController::SetFirstLevelCompleted() {
  engine::Settings().SetInt(FirstLevelCompletedKey, 1);
  engine::Settings().Save();
}

}  // namespace TarvoAnalytics
