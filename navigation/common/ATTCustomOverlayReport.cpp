/*
 * Builds a report on an overlay's outcome and sends the same six values to analytics and to the
 * attribution service. SendOnceRegistered() is the deferred way in: it waits for the backend, then
 * calls Make() and Send(). Make() combines the caller's values with the A/B test ids from the
 * backend configuration.
 */
#include "navigation/common/ATTCustomOverlayReport.h"

#include <fmt/format.h>

#include "analytics/AnalyticsParameters.h"
#include "analytics/TavAnalyticsController.h"
#include "backend/attribution/TavGMAppsFlyerController.h"
#include "backend/core/TavGm.h"
#include "backend/core/TavGmConfig.h"
#include "foundation/log/TavLog.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Models {
namespace {
const TarvoLog::TavLog& Log() {
  static const TarvoLog::TavLog log{"IDFAAuthorizationOverlay", TarvoLog::DebugLevels::Debug};
  return log;
}
// Flags travel as the words "True" and "False" in the log and in both reports, not as booleans.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

ATTCustomOverlayReport ATTCustomOverlayReport::Make(std::string result, bool atStart, bool isInitial, int showCount) {
  ATTCustomOverlayReport report;
  // Without a configuration the two test fields keep their default values and the report is still
  // made.
  if (const TarvoGM::TavGmConfig* config = TarvoGM::TavGm::Config()) {
    report.AbTestId = config->AbTestId();
    report.AbTestGroup = config->AbTestGroup();
  }
  report.Result = std::move(result);
  report.AtStart = atStart;
  report.IsInitial = isInitial;
  report.ShowCount = showCount;
  return report;
}

void ATTCustomOverlayReport::SendOnceRegistered(std::string result, bool atStart, bool isInitial, int showCount) {
  // Make() is called inside the callback, not before it, because the configuration it reads
  // belongs to the backend being initialized.
  TarvoGM::TavGm::DoAfterInitialized([result = std::move(result), atStart, isInitial, showCount] {
    Make(result, atStart, isInitial, showCount).Send();
  });
}

void ATTCustomOverlayReport::Send() const {
  constexpr const char* details =
      "\nAbTestId: {0}\nAbTestGroup: {1}\nResult: {2}\nAtStart: {3}\nIsInitial: {4}\nShowCount: {5}";
  // A runtime format string is not checked by the compiler, so placeholders 0 to 5 must be kept in
  // step with the arguments by hand.
  const std::string filled = fmt::format(fmt::runtime(details), AbTestId, AbTestGroup, Result, TrueFalse(AtStart),
                                         TrueFalse(IsInitial), ShowCount);

  Log().Debug("ATTCustomOverlay event Reported!" + filled);
  // Numbers stay integers here but become text for attribution: a ShowCount of 3 is sent as 3,
  // then as "3". Both use the key "Count".
  TarvoAnalytics::TavAnalyticsController::Report(
      EventName, std::nullopt,
      TarvoAnalytics::AnalyticsParameters{{"AbTestId", std::int32_t{AbTestId}},
                                          {"AbTestGroup", std::int32_t{AbTestGroup}},
                                          {"Result", Result},
                                          {"AtStart", std::string(TrueFalse(AtStart))},
                                          {"IsInitial", std::string(TrueFalse(IsInitial))},
                                          {"Count", std::int32_t{ShowCount}}});

  Log().Debug("AppsFlyer - ATTCustomOverlay event Reported!" + filled);
  // With no attribution controller, only analytics gets the event.
  if (TarvoGMAppsFlyer::TavGMAppsFlyerController* attribution = TarvoGMAppsFlyer::TavGMAppsFlyerController::Instance())
    attribution->Report(EventName, {{"AbTestId", std::to_string(AbTestId)},
                                    {"AbTestGroup", std::to_string(AbTestGroup)},
                                    {"Result", Result},
                                    {"AtStart", TrueFalse(AtStart)},
                                    {"IsInitial", TrueFalse(IsInitial)},
                                    {"Count", std::to_string(ShowCount)}});
}

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Models
