/*
 * Measures foreground seconds and collects ad notes, then turns both into backend reports.
 * Lifecycle events and the interval routine stop the stopwatch and call Report, which first adds
 * the seconds to the settings store and then picks the legacy summary or the record queue. In the
 * queue style, ReportImpressionBased moves the stored seconds and impressions into a record and
 * posts the queue; AwaitSessionData passes the answer to OnSessionDataAnswered, which removes
 * accepted records and starts the key confirmation. The steps hand data over through the store and
 * read it anew, while _isInProgress spans the time from Report to the answer.
 */
#include "backend/reporting/TavGmSessionReporting.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "backend/controller/TavGmControllerBase.h"
#include "backend/core/OutsideLog.h"
#include "backend/core/TavGm.h"
#include "backend/core/WeakSubscription.h"
#include "backend/reporting/models/ImpressionDataContainer.h"
#include "backend/reporting/models/JsonFields.h"
#include "backend/reporting/models/SentSessionDataContainer.h"
#include "backend/tracking/TavGmIDFAController.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/SettingsStore.h"
#include "foundation/routines/CoroutineController.h"
#include "foundation/routines/EnumeratorExtensions.h"
#include "foundation/utils/DateTime.h"

namespace TarvoGM {

using Models::UpdateSession::ImpressionData;
using Models::UpdateSession::ImpressionDataContainer;
using Models::UpdateSession::SentSessionData;
using Models::UpdateSession::SentSessionDataContainer;
using TarvoCoroutine::CoroutineController;
using TarvoUtils::Models::AdFormat;

namespace {

// Stands for "nothing stored" and is compared as plain text, so the read fallback and the value
// written when clearing must be this same string.
constexpr const char* EmptyJson = "{}";

std::string ReadText(const char* key, std::string_view fallback) { return engine::Settings().GetString(key, fallback); }

void WriteText(const char* key, const std::string& value) {
  engine::Settings().SetString(key, value);
  engine::Settings().Save();
}

// A missing entry reads as 0, the same as a duration that has been cleared.
std::int32_t StoredDuration() { return engine::Settings().GetInt(TavGmSessionReporting::SessionDurationKey, 0); }

void WriteDuration(std::int32_t seconds) {
  engine::Settings().SetInt(TavGmSessionReporting::SessionDurationKey, seconds);
  engine::Settings().Save();
}

// The sum is formed in double, which holds the sum of two int32 values exactly: 2147483647 + 1
// reaches the clamp as 2147483648.0 instead of overflowing a signed integer.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  return Models::UpdateSession::JsonFields::ClampToInt32(static_cast<double>(a) + static_cast<double>(b));
}

// There is no default label, so a value outside the named formats leaves the switch and is
// returned as its number.
std::string AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::None: return "None";
    case AdFormat::Banner: return "Banner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::RewardedVideo: return "RewardedVideo";
    case AdFormat::Native: return "Native";
  }
  return std::to_string(static_cast<std::int32_t>(format));
}

// Takes the ticks since the Unix epoch and divides as integers, so a started second is dropped.
// The result becomes the time part of a record key.
std::int64_t ServerUnixSeconds() {
  using TarvoUtils::DateTime;
  return (TavGm::ServerTimeNow().Ticks() - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
}

// Empty pieces are skipped, so "a,,b," gives {a, b} and an empty text gives an empty list. A
// trailing comma sets start to text.size(), where find reports npos and the loop ends.
std::vector<std::string> SplitKeys(const std::string& text) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::size_t end = comma == std::string::npos ? text.size() : comma;
    if (end > start) keys.push_back(text.substr(start, end - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return keys;
}

// The inverse of SplitKeys for keys that hold no comma; an empty list gives an empty text, which
// ConfirmKeys takes as nothing to confirm.
std::string JoinKeys(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) {
    if (!text.empty()) text += ',';
    text += key;
  }
  return text;
}

}  // namespace

// Clears the in-progress flag when the report's routine ends without having done so itself
// (stopped, torn down with the routine host, or ended by an exception).
struct TavGmSessionReporting::ProgressGuard {
  // Weak, so a routine that is still waiting for its answer does not keep the reporter alive.
  std::weak_ptr<TavGmSessionReporting> owner;
  // Set after OnSessionDataAnswered returns, because that method clears the flag itself on both
  // its success and its failure path.
  bool released = false;
  ~ProgressGuard() {
    if (released) return;
    if (std::shared_ptr<TavGmSessionReporting> self = owner.lock()) self->_isInProgress = false;
  }
};

TavGmSessionReporting::TavGmSessionReporting() : _log("TavGmSessionReporting", TarvoLog::DebugLevels::Debug) {
  // Impressions noted in an earlier run and not yet in a record stay in the collection, so the
  // next note does not overwrite them in storage.
  const std::string raw = ReadText(RawImpressionDataKey, EmptyJson);
  if (raw == EmptyJson) return;
  std::optional<ImpressionDataContainer> stored = ImpressionDataContainer::FromJsonText(raw);
  if (!stored) {
    OutsideLog::EngineError("[TavGmSessionReporting] : Stored impression data can NOT be read and is ignored: " + raw);
    return;
  }
  // Going through SaveAdWatched rebuilds both the map and the order list, and merges entries that
  // share a key.
  for (const ImpressionData& entry : stored->impressionDataList) SaveAdWatched(entry);
}

TavGmSessionReporting::~TavGmSessionReporting() = default;

std::shared_ptr<TavGmSessionReporting> TavGmSessionReporting::Create() {
  // Two steps are needed because weak_from_this() is empty until a shared_ptr owns the object;
  // subscribing from the constructor would give the handlers an expired reference.
  std::shared_ptr<TavGmSessionReporting> self(new TavGmSessionReporting());
  self->SubscribeAll();
  return self;
}

void TavGmSessionReporting::SubscribeAll() {
  std::weak_ptr<TavGmSessionReporting> weak = weak_from_this();
  SubscribeWeak(TavGmIDFAController::IDFANativeUiAuthorizationInitiated(), weak,
                [](TavGmSessionReporting& self, bool atStart, bool isInitial, int count) {
                  self.OnNativeUiAuthorizationInitiated(atStart, isInitial, count);
                });
  SubscribeWeak(TavGmIDFAController::AuthorizationStatusChanged(), weak,
                [](TavGmSessionReporting& self, Models::IDFAAuthorizationStatus status) {
                  self.OnAuthorizationStatusChanged(status);
                });
  // The pause, focus and quit events are subscribed in this callback, once the controller is
  // ready, and that is also where the stopwatch is started.
  TavGmControllerBase::DoAfterInitialized([weak] {
    if (auto self = weak.lock()) self->OnControllerReady();
  });
  TavGm::DoAfterInitialized([weak] {
    if (auto self = weak.lock()) self->OnBackendInitialized();
  });
}

void TavGmSessionReporting::OnControllerReady() {
  std::weak_ptr<TavGmSessionReporting> weak = weak_from_this();
  SubscribeWeak(TavGmControllerBase::PauseStateChanged(), weak,
                [](TavGmSessionReporting& self, bool paused) { self.OnPauseStateChanged(paused); });
  SubscribeWeak(TavGmControllerBase::FocusStateChanged(), weak,
                [](TavGmSessionReporting& self, bool focused) { self.OnFocusStateChanged(focused); });
  SubscribeWeak(TavGmControllerBase::ApplicationQuit(), weak,
                [](TavGmSessionReporting& self) { self.OnApplicationQuit(); });
  // Counting starts anew here, so time measured before the controller was ready is not included.
  _stopwatch.Restart();
}

void TavGmSessionReporting::OnBackendInitialized() {
  // With legacy marketing neither the queue is sent nor the interval started from here; summaries
  // are then made when StopTimer reports.
  if (TavGm::GameSettings().LegacyMarketingEnabled()) return;
  // Sends whatever the queue and the stored duration hold from earlier runs.
  Report(0, false);
  // Must come after Report, because ReportImpressionBased stops the interval routine. In the other
  // order, a start with nothing to send would leave no interval running.
  StartIntervalRoutine();
}

// ---- ad notes ----

void TavGmSessionReporting::SaveAdWatched(const ImpressionData& data) {
  // Notes that agree in network and unit format share one entry: a second note with watch count 2
  // is added to the first instead of making a new entry.
  const std::string key = data.AdNetwork() + "_" + data.AdUnitFormat();
  auto found = _impressionCollection.find(key);
  if (found != _impressionCollection.end()) {
    found->second.Add(data.WatchCount(), data.AdRevenue());
  } else {
    _impressionCollection.emplace(key, data);
    // A key is appended only when it is new to the map, so the two containers hold the same keys
    // and the at() call in StoreImpressions finds each one.
    _impressionOrder.push_back(key);
  }
  StoreImpressions();
}

// Rewrites the whole list on each note, in first-arrival order, since the map alone would give
// alphabetical order.
void TavGmSessionReporting::StoreImpressions() {
  ImpressionDataContainer container;
  for (const std::string& key : _impressionOrder) container.impressionDataList.push_back(_impressionCollection.at(key));
  WriteText(RawImpressionDataKey, container.ToJsonText());
}

// Feeds both report styles: the per-format counters go into the legacy summary, the impression
// entry into the queued records.
void TavGmSessionReporting::SaveAdWatched(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: _bannerCount = SaturatingAdd(_bannerCount, 1); break;
    case AdFormat::RewardedVideo: _rewardedCount = SaturatingAdd(_rewardedCount, 1); break;
    case AdFormat::Interstitial: _interstitialCount = SaturatingAdd(_interstitialCount, 1); break;
    // Returns before the impression is noted, so None, Native and unknown values change neither
    // the counters nor the stored list.
    default: _log.Error("Enter a valid AdFormat! Current AdFormat: " + AdFormatName(format)); return;
  }
  // The same fixed entry is used for all three formats, so repeated calls land on one key and are
  // merged there; the format itself survives only in the counters.
  SaveAdWatched(ImpressionData("", "NaN", "", 1, 0.0));
  _log.Debug("Ad Watch is count");
}

void TavGmSessionReporting::UpdateEstimatedAdRevenue(double revenue, const std::string& adFormat) {
  if (!TavGm::GameSettings().LegacyMarketingEnabled()) {
    _log.Debug("Can not update estimated ad revenues because legacy marketing is not enabled!");
    return;
  }
  // The matching is case-sensitive and accepts the word anywhere in the text, so "banner_top"
  // counts as a banner while "Banner" does not.
  if (adFormat.find("banner") != std::string::npos) _estimatedBannerRevenue += revenue;
  if (adFormat.find("interstitial") != std::string::npos) _estimatedInterstitialRevenue += revenue;
  if (adFormat.find("rewarded") != std::string::npos) _estimatedRewardedRevenue += revenue;
  _log.Debug(fmt::format("Updated estimated ad revenue for {0} by {1}", adFormat, revenue));
}

// ---- foreground timer ----

void TavGmSessionReporting::OnPauseStateChanged(bool paused) {
  if (paused) StopTimer();
  else ResumeTimer();
}

void TavGmSessionReporting::OnFocusStateChanged(bool focused) {
  if (focused) ResumeTimer();
  else StopTimer();
}

void TavGmSessionReporting::OnApplicationQuit() { StopTimer(); }

// Stops the stopwatch directly instead of through StopTimer, so no report is made, and a focus
// loss that follows finds it already stopped and adds nothing.
void TavGmSessionReporting::OnNativeUiAuthorizationInitiated(bool atStart, bool /*isInitial*/, int /*count*/) {
  // The time in front of the platform prompt is not play time; the next resume starts afresh.
  if (atStart) _stopwatch.Stop();
}

void TavGmSessionReporting::OnAuthorizationStatusChanged(Models::IDFAAuthorizationStatus /*status*/) { ResumeTimer(); }

void TavGmSessionReporting::StopTimer() {
  // Pause, focus loss and quit can follow one another for a single trip to the background. The
  // first one stops the stopwatch and reports; the later ones end here, so the seconds are counted
  // once.
  if (!_stopwatch.IsRunning()) return;
  _stopwatch.Stop();
  Report(RoundedSeconds(_stopwatch.ElapsedSeconds()), true);
}

void TavGmSessionReporting::ResumeTimer() {
  // A running stopwatch is left alone, as restarting it on a second resume event would throw away
  // the seconds counted so far.
  if (!_stopwatch.IsRunning()) _stopwatch.Restart();
}

// For example 2.5 gives 2, 3.5 gives 4 and 0.4 gives 0; the fraction is not carried over to the
// next measurement.
int TavGmSessionReporting::RoundedSeconds(double seconds) {
  // nearbyint rounds halves to even under the default rounding mode.
  return Models::UpdateSession::JsonFields::ClampToInt32(std::nearbyint(seconds));
}

// ---- reports ----

void TavGmSessionReporting::Report(int duration, bool addDuration) {
  // Stored before any of the checks below, so seconds that arrive before initialization or during
  // a running report wait in the store for a later one. With addDuration false the duration
  // argument adds nothing.
  if (addDuration) WriteDuration(SaturatingAdd(StoredDuration(), duration));
  if (!TavGm::IsInitialized()) return;
  if (TavGm::GameSettings().LegacyMarketingEnabled()) {
    LegacyReport();
    return;
  }
  if (_isInProgress) {
    _log.Error("Task Is Already Running!");
    return;
  }
  // From here on ReportImpressionBased has to clear the flag on each early return; once the
  // request is sent, that duty passes to AwaitSessionData and its guard.
  _isInProgress = true;
  ReportImpressionBased(addDuration);
}

void TavGmSessionReporting::LegacyReport() {
  if (!TavGm::IsInitialized()) {
    _log.Error("Tarvo GM is NOT initialized yet!");
    return;
  }
  // Reads the stored total, not just the latest stretch, so seconds saved before initialization
  // are part of this summary.
  const std::int32_t duration = StoredDuration();
  // The counters and revenue sums are left untouched on this return and go out with the next
  // summary.
  if (duration <= 0) {
    _log.Error("Duration can NOT be lower than 1!");
    return;
  }
  using Models::UpdateSession::JsonFields::ClampToInt32;
  engine::net::HttpForm form = TavGm::CreateRequest();
  form.Add("playerId", std::to_string(TavGm::PlayerId()));
  form.Add("duration", std::to_string(duration));
  form.Add("rewardedWatched", std::to_string(_rewardedCount));
  form.Add("interstitialWatched", std::to_string(_interstitialCount));
  form.Add("bannerWatched", std::to_string(_bannerCount));
  form.Add("estBannerRevenue", std::to_string(ClampToInt32(_estimatedBannerRevenue)));
  form.Add("estInterstitialRevenue", std::to_string(ClampToInt32(_estimatedInterstitialRevenue)));
  form.Add("estRewardedRevenue", std::to_string(ClampToInt32(_estimatedRewardedRevenue)));
  // Sent and forgotten: the HTTP client keeps the request alive until it is done.
  auto request = engine::net::HttpRequest::Post(TavGm::TavGmTrackerUrl() + "/updateSession", std::move(form));
  engine::net::HttpClient::Shared().Send(request);
  // Reset right after sending, as no answer is awaited; the next summary starts from zero.
  _rewardedCount = _interstitialCount = _bannerCount = 0;
  _estimatedBannerRevenue = _estimatedInterstitialRevenue = _estimatedRewardedRevenue = 0.0;
  ClearImpressionData();
}

// Resets the stored duration as well as the impressions, so a caller must have put both where they
// belong before calling this.
void TavGmSessionReporting::ClearImpressionData() {
  _impressionCollection.clear();
  _impressionOrder.clear();
  WriteText(RawImpressionDataKey, EmptyJson);
  WriteDuration(0);
}

void TavGmSessionReporting::ReportImpressionBased(bool durationAdded) {
  if (!TavGm::IsInitialized()) {
    _log.Error("Tarvo GM is NOT initialized yet!");
    _isInProgress = false;
    return;
  }
  const std::int32_t duration = StoredDuration();
  // Only a report that has just added time insists on a duration. The start-up report and the
  // retry pass false, so they can send older records even when no new seconds are stored.
  if (durationAdded && duration <= 0) {
    _log.Error("Duration can NOT be lower than 1!");
    _isInProgress = false;
    return;
  }
  // The interval rests while a send is open. OnSessionDataAnswered starts it again after a 200;
  // after a failure the retry timer takes over until the records are accepted.
  StopIntervalRoutine();

  std::string text = ReadText(SentImpressionDataKey, EmptyJson);
  std::size_t skipped = 0;
  std::optional<SentSessionDataContainer> queue = SentSessionDataContainer::FromJsonText(text, &skipped);
  if (!queue) {
    OutsideLog::EngineError("[TavGmSessionReporting] : Stored session records can NOT be read and are dropped: " +
                            text);
    queue.emplace();
    text = EmptyJson;
  } else if (skipped > 0) {
    _log.Error(fmt::format("{0} stored session records without a key are dropped", skipped));
  }
  const std::string raw = ReadText(RawImpressionDataKey, EmptyJson);
  // Either part is enough for a record: impressions with 0 seconds are queued, and so are seconds
  // without impressions.
  if (duration > 0 || raw != EmptyJson) {
    // Player 42 at server second 1700000000 gets the key "42_1700000000". Two records made within
    // the same second would share a key.
    const std::string key = fmt::format("{0}_{1}", TavGm::PlayerId(), ServerUnixSeconds());
    OutsideLog::Debug(_log, fmt::format("NewSessionData: Duration: {0}, ImpressionData: {1} ", duration, raw));
    queue->SentImpressionDataList().emplace_back(key, duration, raw);
    // The text is built again because it serves as both the stored queue and the posted form
    // field, and both must contain the new record.
    text = queue->ToJsonText();
    // The queue is saved before the raw data is cleared. In the reverse order, a process killed
    // between the two writes would lose the seconds and impressions.
    WriteText(SentImpressionDataKey, text);
    ClearImpressionData();
  }

  std::vector<std::string> sentKeys;
  // Remembers exactly which records this request carries, including those left from earlier sends,
  // so that the answer removes these and no others.
  for (const SentSessionData& record : queue->SentImpressionDataList()) sentKeys.push_back(record.Key());
  // Reached only when durationAdded is false, since a positive duration has just put a record into
  // the queue.
  if (sentKeys.empty()) {
    _isInProgress = false;
    return;
  }
  OutsideLog::Debug(_log, fmt::format("Sending Session Data:\n{0}", text));
  engine::net::HttpForm form = TavGm::CreateRequest();
  form.Add("playerId", std::to_string(TavGm::PlayerId()));
  form.Add("sessionData", text);
  auto request = engine::net::HttpRequest::Post(TavGm::TavGmTrackerUrl() + "/updateSessionData", std::move(form));
  // Bounds the wait in AwaitSessionData, during which _isInProgress turns other impression-based
  // reports away.
  request->SetTimeoutSeconds(10.0);
  engine::net::HttpClient::Shared().Send(request);
  TarvoCoroutine::EnumeratorExtensions::StartCoroutine(
      AwaitSessionData(weak_from_this(), std::move(request), std::move(sentKeys), duration));
}

engine::Routine TavGmSessionReporting::AwaitSessionData(std::weak_ptr<TavGmSessionReporting> self,
                                                        std::shared_ptr<engine::net::HttpRequest> request,
                                                        std::vector<std::string> sentKeys, int duration) {
  // Created before the wait, so stopping the routine while it waits still clears the flag.
  ProgressGuard guard{self};
  engine::Wait answer = engine::WaitUntil([request] { return request->IsDone(); });
  co_yield std::move(answer);
  std::shared_ptr<TavGmSessionReporting> reporter = self.lock();
  // With the reporter gone the answer is ignored; the stored queue is unchanged and its records go
  // out with a later report.
  if (!reporter) co_return;
  reporter->OnSessionDataAnswered(*request, sentKeys, duration);
  guard.released = true;
}

void TavGmSessionReporting::OnSessionDataAnswered(const engine::net::HttpRequest& request,
                                                  const std::vector<std::string>& sentKeys, int duration) {
  // Any status other than 200 counts as a failure, and the queue stays as it is for the retry.
  if (request.StatusCode() != 200) {
    OutsideLog::RequestFailed(_log, "ReportSessionForNewMarketing FAILED!", request);
    std::weak_ptr<TavGmSessionReporting> weak = weak_from_this();
    CoroutineController::DoAfterGivenTime(
        RetryIntervalInSeconds,
        [weak, duration] {
          // Passes false because the seconds are already in a queued record. After a failed
          // 30-second record, the retry sends that record again without adding another 30 to the
          // stored duration.
          if (auto self = weak.lock()) self->Report(duration, false);
        },
        std::string(RetrySessionDataKey), TarvoCoroutine::IfExists::Refuse, engine::TimeMode::Unscaled);
    // Cleared without waiting for the retry, so a report made in the meantime can send the queue
    // earlier.
    _isInProgress = false;
    return;
  }
  // The queue is read again rather than kept from the send: it is the stored copy that must
  // lose exactly the accepted records.
  SentSessionDataContainer queue = SentSessionDataContainer::FromJsonText(ReadText(SentImpressionDataKey, EmptyJson))
                                       .value_or(SentSessionDataContainer());
  // The list has one entry per record sent, so a key shared by two records is passed twice.
  for (const std::string& key : sentKeys) queue.RemoveLast(key);
  WriteText(SentImpressionDataKey,
            queue.SentImpressionDataList().empty() ? std::string(EmptyJson) : queue.ToJsonText());
  // New keys are appended to those still unconfirmed: stored "42_100" and sent 42_130 and 42_160
  // become "42_100,42_130,42_160".
  std::string stored = ReadText(UpdatedSessionDataKeysKey, "");
  if (!stored.empty()) stored += ',';
  WriteText(UpdatedSessionDataKeysKey, stored + JoinKeys(sentKeys));
  // Must follow the write above, because the confirmation takes its keys from the store and not
  // from sentKeys.
  ConfirmKeys();
  StartIntervalRoutine();
  _isInProgress = false;
}

void TavGmSessionReporting::ConfirmKeys() {
  // A retry can find the list empty when another confirmation has finished in the meantime; no
  // request is made then.
  if (ReadText(UpdatedSessionDataKeysKey, "").empty()) {
    _log.Error("No keys to notify server!", "NotifyServer");
    return;
  }
  TarvoCoroutine::EnumeratorExtensions::StartCoroutine(ConfirmKeysRoutine(weak_from_this()));
}

engine::Routine TavGmSessionReporting::ConfirmKeysRoutine(std::weak_ptr<TavGmSessionReporting> self) {
  // Declared outside the block because they are needed after the wait, whereas the strong
  // reference inside it is released before the routine suspends.
  std::shared_ptr<engine::net::HttpRequest> request;
  std::vector<std::string> sentKeys;
  {
    std::shared_ptr<TavGmSessionReporting> reporter = self.lock();
    if (!reporter) co_return;
    if (!TavGm::IsInitialized()) {
      reporter->_log.Error("Tarvo GM is NOT initialized yet!");
      co_return;
    }
    const std::string text = ReadText(UpdatedSessionDataKeysKey, "");
    // Keeps the keys as they were at sending time, for comparison with the store once the answer
    // is in.
    sentKeys = SplitKeys(text);
    engine::net::HttpForm form = TavGm::CreateRequest();
    form.Add("keys", text);
    reporter->_log.Debug("Sending UpdateSessionDataSuccess with: " + text);
    request = engine::net::HttpRequest::Post(TavGm::TavGmTrackerUrl() + "/updateSessionDataSuccess", std::move(form));
    request->SetTimeoutSeconds(10.0);
    engine::net::HttpClient::Shared().Send(request);
  }
  engine::Wait answer = engine::WaitUntil([request] { return request->IsDone(); });
  co_yield std::move(answer);
  std::shared_ptr<TavGmSessionReporting> reporter = self.lock();
  if (!reporter) co_return;
  if (request->StatusCode() != 200) {
    OutsideLog::RequestFailed(reporter->_log, "NotifyServer FAILED!", *request);
    // The keys are still stored, and the retry goes through ConfirmKeys, which reads them again
    // and so also carries keys accepted since.
    CoroutineController::DoAfterGivenTime(
        RetryIntervalInSeconds,
        [self] {
          if (auto again = self.lock()) again->ConfirmKeys();
        },
        std::string(RetrySessionSuccessKey), TarvoCoroutine::IfExists::Refuse, engine::TimeMode::Unscaled);
    co_return;
  }
  reporter->_log.Debug("UpdateSessionDataSuccess successful");
  // Only the keys this request carried are confirmed; keys accepted while it was in flight stay
  // for the next confirmation instead of being dropped unconfirmed.
  std::vector<std::string> remaining = SplitKeys(ReadText(UpdatedSessionDataKeysKey, ""));
  // With 42_100 and 42_130 sent and "42_100,42_130,42_160" stored, "42_160" remains. A key that
  // another confirmation already removed is simply not found.
  for (const std::string& key : sentKeys) {
    auto found = std::find(remaining.begin(), remaining.end(), key);
    if (found != remaining.end()) remaining.erase(found);
  }
  WriteText(UpdatedSessionDataKeysKey, JoinKeys(remaining));
}

// ---- interval ----

engine::Routine TavGmSessionReporting::IntervalRoutine(std::weak_ptr<TavGmSessionReporting> self) {
  for (;;) {
    engine::Wait interval = engine::WaitForSeconds(SendIntervalInSeconds);
    co_yield std::move(interval);
    // Locked anew on each turn and released before the next wait, so the endless loop does not
    // keep the reporter alive.
    std::shared_ptr<TavGmSessionReporting> reporter = self.lock();
    if (!reporter) co_return;
    reporter->_log.Debug("Interval arrived. Send Session Data!");
    // In the background the stopwatch stands still and its seconds went out when it stopped:
    // there is nothing new to count, and restarting it would count the background as play.
    if (!reporter->_stopwatch.IsRunning()) continue;
    // Stopping, reading and restarting makes each turn hand over only its own seconds; without the
    // restart, the next turn would find the stopwatch stopped and skip its report.
    reporter->_stopwatch.Stop();
    reporter->Report(RoundedSeconds(reporter->_stopwatch.ElapsedSeconds()), true);
    reporter->_stopwatch.Restart();
  }
}

void TavGmSessionReporting::StartIntervalRoutine() {
  // The routine object is made first because the scheduler key is derived from it. With the key
  // set, the old routine can be stopped before the new one starts, so two intervals do not run
  // side by side.
  engine::Routine routine = IntervalRoutine(weak_from_this());
  _intervalRoutineKey = CoroutineController::DefaultKey(routine);
  StopIntervalRoutine();
  TarvoCoroutine::EnumeratorExtensions::StartCoroutine(std::move(routine));
}

void TavGmSessionReporting::StopIntervalRoutine() {
  // An empty key means that no interval was started yet, so the scheduler is not asked.
  if (!_intervalRoutineKey.empty() && CoroutineController::IsCoroutineRunning(_intervalRoutineKey))
    CoroutineController::StopCoroutine(_intervalRoutineKey);
}

bool TavGmSessionReporting::IsIntervalRoutineRunning() const {
  return !_intervalRoutineKey.empty() && CoroutineController::IsCoroutineRunning(_intervalRoutineKey);
}

}  // namespace TarvoGM
