#pragma once
// backend/reporting/TavGmSessionReporting.h — how long the player really uses the application and
// which ads were watched, reported to the backend.
//
// Foreground time is measured with a stopwatch that runs only while the application is in the
// foreground (from the controller's pause, focus and quit events). Every 30 seconds of game time,
// and whenever the application goes to the background, the elapsed whole seconds are added to the
// stored duration and a report is made, in one of two styles chosen by the server's game settings:
//   legacy marketing  one "updateSession" summary per report, sent and forgotten
//   impression-based  (default) session records are queued on the device, the whole queue goes to
//                     "updateSessionData", accepted records are removed and their keys confirmed
//                     through "updateSessionDataSuccess"
//
// Stored (settings store, written at once), so nothing is lost across restarts:
//   "gmRawImpressionData"      impressions not yet in a record ({"impressionDataList": [...]}, "{}")
//   "gmSentImpressionData"     the record queue ("{}" when empty)
//   "gmUpdatedSessionDataKeys" accepted keys not yet confirmed, joined with ","
//   "gmSessionDuration"        foreground seconds not yet in a record or summary
//
// Design decisions
//   - Made through Create() and held by shared_ptr: routines, retries and one-shot handlers keep a
//     weak reference and do nothing once the reporter is gone, so destruction never has to reach
//     into the scheduler or into other modules' static events.
//   - Only one impression-based report runs at a time. Its flag is also cleared when the report's
//     routine ends abnormally, so a failure inside it can never block reporting for the run.
//   - Quitting counts as going to the background: the last seconds reach the stored duration.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/reporting/Stopwatch.h"
#include "backend/reporting/models/ImpressionData.h"
#include "backend/tracking/IDFAAuthorizationStatus.h"
#include "engine/core/Routine.h"
#include "foundation/log/TavLog.h"
#include "foundation/utils/AdFormat.h"

namespace engine::net {
class HttpRequest;
}

namespace TarvoGM {

class TavGmSessionReporting : public std::enable_shared_from_this<TavGmSessionReporting> {
 public:
  static constexpr float RetryIntervalInSeconds = 10.0f;
  static constexpr float SendIntervalInSeconds = 30.0f;
  static constexpr const char* RawImpressionDataKey = "gmRawImpressionData";
  static constexpr const char* SentImpressionDataKey = "gmSentImpressionData";
  static constexpr const char* UpdatedSessionDataKeysKey = "gmUpdatedSessionDataKeys";
  static constexpr const char* SessionDurationKey = "gmSessionDuration";
  static constexpr const char* RetrySessionDataKey = "RetrySessionData";
  static constexpr const char* RetrySessionSuccessKey = "RetrySessionSuccess";

  // Subscribes to the tracking prompt, to the controller (once it is ready) and to the backend's
  // initialization.
  static std::shared_ptr<TavGmSessionReporting> Create();
  ~TavGmSessionReporting();
  TavGmSessionReporting(const TavGmSessionReporting&) = delete;
  TavGmSessionReporting& operator=(const TavGmSessionReporting&) = delete;

  void SaveAdWatched(const Models::UpdateSession::ImpressionData& data);
  void SaveAdWatched(TarvoUtils::Models::AdFormat format);
  void UpdateEstimatedAdRevenue(double revenue, const std::string& adFormat);

  // Lifecycle and tracking handlers (subscribed by Create).
  void OnPauseStateChanged(bool paused);
  void OnFocusStateChanged(bool focused);
  void OnApplicationQuit();
  void OnNativeUiAuthorizationInitiated(bool atStart, bool isInitial, int count);
  void OnAuthorizationStatusChanged(Models::IDFAAuthorizationStatus status);

  bool IsReportInProgress() const { return _isInProgress; }
  bool IsStopwatchRunning() const { return _stopwatch.IsRunning(); }
  bool IsIntervalRoutineRunning() const;

 private:
  struct ProgressGuard;

  TavGmSessionReporting();
  void SubscribeAll();
  void OnControllerReady();
  void OnBackendInitialized();

  void StopTimer();
  void ResumeTimer();
  static int RoundedSeconds(double seconds);

  void Report(int duration, bool addDuration);
  void LegacyReport();
  void ClearImpressionData();
  void ReportImpressionBased(bool durationAdded);
  void OnSessionDataAnswered(const engine::net::HttpRequest& request, const std::vector<std::string>& sentKeys,
                             int duration);
  void ConfirmKeys();
  static engine::Routine AwaitSessionData(std::weak_ptr<TavGmSessionReporting> self,
                                          std::shared_ptr<engine::net::HttpRequest> request,
                                          std::vector<std::string> sentKeys, int duration);
  static engine::Routine ConfirmKeysRoutine(std::weak_ptr<TavGmSessionReporting> self);
  static engine::Routine IntervalRoutine(std::weak_ptr<TavGmSessionReporting> self);
  void StartIntervalRoutine();
  void StopIntervalRoutine();
  void StoreImpressions();

  TarvoLog::TavLog _log;
  Stopwatch _stopwatch;
  bool _isInProgress = false;
  std::int32_t _rewardedCount = 0;
  std::int32_t _interstitialCount = 0;
  std::int32_t _bannerCount = 0;
  double _estimatedBannerRevenue = 0.0;
  double _estimatedInterstitialRevenue = 0.0;
  double _estimatedRewardedRevenue = 0.0;
  // Keyed by AdNetwork + "_" + AdUnitFormat, kept in the order the keys first arrived.
  std::vector<std::string> _impressionOrder;
  std::map<std::string, Models::UpdateSession::ImpressionData> _impressionCollection;
  std::string _intervalRoutineKey;  // the scheduler key of the interval routine, once started
};

}  // namespace TarvoGM
