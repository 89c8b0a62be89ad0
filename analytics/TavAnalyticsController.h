#pragma once
// analytics/TavAnalyticsController.h — the single entry point for analytics events.
//
// Game and service code call the static Report(); the controller broadcasts each report to its
// connectors (the engine's analytics service first, then GameAnalytics), which translate it for
// their service. Reports made before the controller has started reach no connector.
//
// The controller is a scene component of the first scene and survives scene loads. When it is
// created it also sends two built-in events:
//   "FirstOpen"            once the backend client is initialized, when the backend configuration
//                          marks this run as the installation's first session
//   "FirstLevelCompleted"  through ReportFirstLevelCompleted(), once per device: the flag is kept in
//                          the settings store under "gmFirstLevelCompleted" (1 = reported); a device
//                          that has the older "facebookFirstLevelCompleted" key counts as reported
//
// Design decisions
//   - The connectors start listening before "FirstOpen" is queued on the backend's initialization,
//     so GameAnalytics has its SDK initialized (and the player id set) before that event arrives.
//   - The broadcast and the controller's start event are private: only connectors subscribe.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/AnalyticsParameters.h"
#include "analytics/SupportedAnalyticsTools.h"
#include "engine/core/Signal.h"
#include "foundation/utils/SingletonBehaviour.h"

namespace TarvoAnalytics {

class TavAnalyticsConnectorBase;

class TavAnalyticsController final : public TarvoUtils::SingletonBehaviour<TavAnalyticsController> {
 public:
  static constexpr std::string_view FirstOpenEvent = "FirstOpen";
  static constexpr std::string_view FirstLevelCompletedEvent = "FirstLevelCompleted";
  static constexpr std::string_view FirstLevelCompletedKey = "gmFirstLevelCompleted";
  static constexpr std::string_view LegacyFirstLevelCompletedKey = "facebookFirstLevelCompleted";

  TavAnalyticsController();
  ~TavAnalyticsController() override;

  // Broadcasts the report to every listening connector; dropped when none listens.
  static void Report(std::string_view eventName, std::optional<float> valueToSum = std::nullopt,
                     std::optional<AnalyticsParameters> parameters = std::nullopt);
  // Reports "FirstLevelCompleted" unless this device already has.
  static void ReportFirstLevelCompleted();

  // The connector of a service; nullptr before the controller has started.
  TavAnalyticsConnectorBase* Connector(SupportedAnalyticsTools tool) const;

 protected:
  void OnAwake() override;

 private:
  friend class TavAnalyticsConnectorBase;

  using ReportSentSink =
      engine::Sink<const std::string&, std::optional<float>, const std::optional<AnalyticsParameters>&>;
  static ReportSentSink ReportSent();
  static engine::Sink<> AnalyticsControllerInitialized();

  static bool IsFirstLevelCompleted();
  static void SetFirstLevelCompleted();

  std::map<SupportedAnalyticsTools, std::unique_ptr<TavAnalyticsConnectorBase>> _connectors;
};

}  // namespace TarvoAnalytics
