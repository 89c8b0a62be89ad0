/*
 * Searches for the quality level at which the device comes close to its target frame rate, and
 * stores it once found. A snapshot only records an average and raises a waiting flag; ApplyResult
 * consumes that flag and either moves the level, which calls for another snapshot, or fixes it.
 * Averages are kept per level, so a move to a level already measured ends the search with the best
 * one. Deferred callbacks check a lifetime token before they touch the object.
 */
#include "backend/live_tune/TavGmLiveTune.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "backend/core/OutsideLog.h"
#include "backend/core/TavGm.h"
#include "backend/core/TavGmHelper.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Screen.h"
#include "foundation/routines/CoroutineController.h"
#include "foundation/routines/EnumeratorExtensions.h"
#include "foundation/utils/InternetConnectionController.h"

namespace TarvoGM {
namespace {

constexpr int LowestQuality = 1;
constexpr int HighestQuality = 10;
constexpr int WeakDeviceTargetFps = 30;

std::optional<int> ParseInteger(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  // The number must fill the whole text: "7" is accepted, while "7.5", "7 " and a value too large
  // for int are refused.
  if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

int Round(double value) { return static_cast<int>(std::nearbyint(value)); }  // halves to even

}  // namespace

TavGmLiveTune::TavGmLiveTune() : _log("TavGmLiveTune", TarvoLog::DebugLevels::Debug) {
  // The callback may run after this object is gone, so it carries its own token and reads it
  // before using this.
  engine::AliveToken alive = _lifetime.Token();
  TavGm::DoAfterInitialized([this, alive](const JsonDictionary&, TavGmGameSettings& settings) {
    if (alive.IsAlive()) OnGmInitialized(settings.LiveTuneEnabled());
  });
}

TavGmLiveTune::~TavGmLiveTune() = default;

void TavGmLiveTune::InstallFactory() {
  TavGm::SetLiveTuneFactory([] { return std::make_shared<TavGmLiveTune>(); });
}

int TavGmLiveTune::CalculatedQualitySetting(float averageFps, int targetFps) {
  // No frames map to 1 and the full target to 10. With a target of 60, an average of 30 gives 5.5,
  // which rounds to 6, and 45 gives 7.75, which rounds to 8.
  const double level = static_cast<double>(averageFps) * 9.0 / static_cast<double>(targetFps) + 1.0;
  return std::clamp(Round(level), LowestQuality, HighestQuality);
}

bool TavGmLiveTune::IsLiveTuneEnabled() {
  if (_liveTuneEnabledCache == -1) {
    engine::SettingsStore& store = engine::Settings();
    if (!store.HasKey(LiveTuneEnabledKey)) {
      // An absent preference is cached as on but not written, so the store is asked once and still
      // shows that no choice was made.
      _liveTuneEnabledCache = 1;
      return _enabledByGameSettings;
    }
    _liveTuneEnabledCache = store.GetInt(LiveTuneEnabledKey, 1);
  }
  // Both switches must agree. The game-settings flag stays false until OnGmInitialized runs, so
  // live tune reads as off before that, whatever the preference says.
  return _liveTuneEnabledCache == 1 && _enabledByGameSettings;
}

void TavGmLiveTune::SetIsLiveTuneEnabled(bool value) {
  _liveTuneEnabledCache = value ? 1 : 0;
  engine::SettingsStore& store = engine::Settings();
  store.SetInt(LiveTuneEnabledKey, _liveTuneEnabledCache);
  store.Save();
}

// ---- start-up ----

void TavGmLiveTune::OnGmInitialized(bool liveTuneEnabledBySettings) {
  // Must be set before the check below, which reads it.
  _enabledByGameSettings = liveTuneEnabledBySettings;
  if (!IsLiveTuneEnabled()) return;
  // The screen size is taken before LoadConfiguration can apply a level, because a level may
  // change the resolution.
  _initialWidth = engine::Screen::Width();
  _initialHeight = engine::Screen::Height();
  _source = LiveTuneSource::None;
  engine::AliveToken alive = _lifetime.Token();
  TarvoCoroutine::CoroutineController::DoAfterFixedUpdate([this, alive] {
    if (alive.IsAlive()) LoadConfiguration();
  });
}

void TavGmLiveTune::LoadConfiguration() {
  // -1 stands for no stored level. A stored 0 still counts as one and is raised to 1 by the clamp
  // in SetQualitySetting.
  const int stored = engine::Settings().GetInt(QualitySettingKey, -1);
  if (stored >= 0) {
    // Closes tuning for this run: CanBeTuned and ApplyResult both turn away once this is set, and
    // nothing is measured or reported for a level read from the store.
    _isTuningCompleted = true;
    _receivedQualitySetting = stored;
    _log.Debug("Local Config will be applied. QualitySetting: " + std::to_string(stored));
    ApplyConfiguration(stored);
    _configApplied = true;
    return;
  }
  if (!TarvoUtils::InternetConnectionController::HasConnection()) {
    QuickTune();
    return;
  }
  const JsonDictionary& parameters = TavGm::Parameters();
  auto it = parameters.is_object() ? parameters.find(QualitySettingKey) : parameters.end();
  if (!parameters.is_object() || it == parameters.end() || it->is_null()) {
    _log.Debug("Server did NOT return any QualitySetting");
    QuickTune();
    return;
  }
  // Going through the text form lets the backend send the level as the number 7 or as the string
  // "7". A fraction fails to parse and leads to a local measurement.
  const std::optional<int> level = ParseInteger(TavGmJson::ValueText(*it));
  if (!level) {
    _log.Error("Server returned MALFORMED QualitySetting");
    QuickTune();
    return;
  }
  // Unlike a stored level, a remote one leaves tuning open, so snapshots may still refine it. The
  // received value is kept for FinalizeQualitySetting, which compares it with the final level to
  // name the source.
  _source = LiveTuneSource::Remote;
  _receivedQualitySetting = *level;
  _log.Debug("Received QualitySetting from Server. QualitySetting: " + std::to_string(*level));
  ApplyConfiguration(*level);
  _configApplied = true;
}

void TavGmLiveTune::ApplyConfiguration(int qualitySetting) {
  _log.Info("Config will be applied. QualitySetting: " + std::to_string(qualitySetting));
  SetQualitySetting(qualitySetting);
}

// ---- measuring ----

bool TavGmLiveTune::CanBeTuned() {
  if (!IsLiveTuneEnabled()) {
    _log.Debug("LiveTune is DISABLED");
    return false;
  }
  if (_isTuningCompleted) {
    _log.Debug("Tuning is already completed");
    return false;
  }
  // A second snapshot would shift the pair of averages that ApplyResult compares, so the first one
  // has to be judged before another is taken.
  if (_waitingForApplyResult) {
    _log.Warning("There is unapplied results. Snapshot will NOT be taken");
    return false;
  }
  return true;
}

void TavGmLiveTune::QuickTune() {
  if (!CanBeTuned()) return;
  _log.Debug("QuickTune is started. Taking sample");
  engine::AliveToken alive = _lifetime.Token();
  _fpsSampler.TakeSample(QuickTuneSampleCount, QuickTuneSampleRate, [this, alive](float average) {
    if (alive.IsAlive()) OnQuickTuneSample(average);
  });
}

void TavGmLiveTune::OnQuickTuneSample(float average) {
  RecordSample(average);
  // With a target of 60, an average of 46 leaves the level alone, while exactly 45 is not above
  // the threshold and leads to level 8. Either way tuning stays open for snapshots.
  if (average / static_cast<float>(_targetFps) > 0.75f) {
    _log.Debug(fmt::format("Average FPS: {}, No need to QuickTune!", average));
    return;
  }
  // Taken before the level changes, so it describes the untuned device; OnSnapshotSample fills
  // this value only while it is still -1.
  _initialFps = static_cast<int>(average);
  const int level = CalculatedQualitySetting(average, _targetFps);
  _log.Debug(fmt::format("QuickTune is finished. Average FPS: {}, QualitySetting: {}", average, level));
  SetQualitySetting(level);
}

void TavGmLiveTune::RecordSample(float average) {
  // The first average of a level stands. SetQualitySetting reads this map both to notice a return
  // to a known level and to choose the best one.
  if (_previousSamples.count(_currentQualitySetting) != 0) {
    _log.Warning("Sample is ALREADY recorded");
    return;
  }
  _previousSamples.emplace(_currentQualitySetting, average);
}

void TavGmLiveTune::TakeSnapshot(int duration) {
  if (!CanBeTuned()) return;
  _log.Debug("Taking Snapshot");
  engine::AliveToken alive = _lifetime.Token();
  // Three seconds ask for 30 samples at 10 per second.
  _fpsSampler.TakeSample(duration * SampleRate, SampleRate, [this, alive](float average) {
    if (alive.IsAlive()) OnSnapshotSample(average);
  });
}

void TavGmLiveTune::OnSnapshotSample(float average) {
  _log.Debug(fmt::format("## Average FPS: {}", average));
  RecordSample(average);
  // True while the last snapshot still has its starting value of -1, so the first snapshot
  // supplies the initial rate unless QuickTune already did.
  if (_fpsOnLastSnapshot < std::numeric_limits<float>::denorm_min() && _initialFps == -1) {
    _initialFps = static_cast<int>(average);
    _log.Debug("Initial FPS: " + std::to_string(_initialFps));
  }
  _waitingForApplyResult = true;
  // The old value has to move before it is overwritten. After averages of 40 and then 52 the pair
  // is 40 and 52; after the first snapshot alone, previous is -1, which ApplyResult reads as not
  // available.
  _fpsOnPreviousSnapshot = _fpsOnLastSnapshot;
  _fpsOnLastSnapshot = average;
}

// ---- judging ----

void TavGmLiveTune::ApplyResult() {
  if (_isTuningCompleted) {
    _log.Debug("Tuning is already completed");
    return;
  }
  if (!_waitingForApplyResult) {
    _log.Debug("No Snapshot to Apply");
    return;
  }
  // With a configured level the first snapshot serves only as a baseline. Clearing the flag lets
  // CanBeTuned accept the next one, which then has something to be compared with.
  if (_configApplied && _fpsOnPreviousSnapshot < 0.0f) {
    _log.Debug("Config applied but previous snapshot is NOT available. Wait for next capture.");
    _waitingForApplyResult = false;
    return;
  }
  _waitingForApplyResult = false;
  const float last = _fpsOnLastSnapshot;
  const float previous = _fpsOnPreviousSnapshot;
  const auto limit = static_cast<float>(_minimumInitialFpsLimit);
  // The limit is 20, so the target drops to 30 at 20 FPS or less on any level, or at 40 or less on
  // level 5 and below. It must happen before the ratios are formed: 28 FPS on level 4 is 47% of 60
  // but 93% of 30, which counts as reached. Nothing raises the target again.
  if (last <= limit || (_currentQualitySetting <= 5 && last <= 2.0f * limit)) _targetFps = WeakDeviceTargetFps;

  const auto target = static_cast<float>(_targetFps);
  const float toTarget = last / target;
  // The gain is a share of the target, so with a target of 60 the thresholds 0.05, 0.2 and 0.3
  // mean 3, 12 and 18 FPS.
  const float increase = (last - previous) / target;
  _log.Debug(
      fmt::format("FpsToTarget: {0},\nIncreaseInLastTry: {1},\nFpsOnPreviousSnapshot: {2},\nCurrentQualitySetting: {3}",
                  toTarget, increase, previous, _currentQualitySetting));

  // Halves go to the even level: 10 and 7 meet at 8. For neighbours the result can be the current
  // level itself, as 7 and 8 give 8; the branches then step by one so that the level really
  // changes.
  const int midway = Round((_previousQualitySetting + _currentQualitySetting) * 0.5);
  // A jump this large suggests the last step gave up more quality than needed. Going from level 10
  // at 35 FPS to level 4 at 60 FPS gains 0.42, so level 7 is tried. Without an earlier snapshot
  // the -1 would look like a huge gain, which the test on previous keeps out.
  if (toTarget > 0.95f && increase > 0.3f && previous >= 0.0f) {
    _log.Debug("Target FPS is reached. But There was too big difference try higher value");
    SetQualitySetting(midway == _currentQualitySetting ? _currentQualitySetting + 1 : midway);
  } else if (toTarget > 0.9f) {
    _log.Debug("Target FPS is reached");
    FinalizeQualitySetting(_currentQualitySetting);
  } else if (std::abs(increase) < 0.05f) {
    _log.Debug(fmt::format("Nothing changed on last try, stay! targetFrameRate:{}", last));
    // The rate is still at most 90% of the target, but the last step hardly moved it, so the level
    // is not treated as what holds it back.
    FinalizeQualitySetting(_currentQualitySetting);
  } else if (increase < -0.2f) {
    _log.Debug("Gone too bad, try lower value");
    SetQualitySetting(midway == _currentQualitySetting ? _currentQualitySetting - 1 : midway);
  } else if (increase < -0.05f) {
    _log.Debug("Gone a little bad, go back and stay");
    // If the previous level was measured, this call takes the loop path and finalizes by itself.
    // The check below then prevents a second stored value, report and TuningCompleted event.
    SetQualitySetting(_previousQualitySetting);
    if (!_isTuningCompleted) FinalizeQualitySetting(_currentQualitySetting);
  } else {
    _log.Debug("Got better");
    int level = CalculatedQualitySetting(last, _targetFps);
    // The target is still missed, so the level has to fall even when the formula says otherwise:
    // 50 FPS on level 6 computes to 8 and becomes 5.
    if (level >= _currentQualitySetting) level = _currentQualitySetting - 1;
    SetQualitySetting(level);
  }
}

void TavGmLiveTune::SetQualitySetting(int qualitySetting) {
  int level = std::clamp(qualitySetting, LowestQuality, HighestQuality);
  // Comes before the loop test because the current level has usually been measured and would look
  // like a return. Applying it again still raises the event, so subscribers hear of level 10 even
  // though it is the starting value.
  if (level == _currentQualitySetting) {
    ApplyQualitySetting(level);
    return;
  }
  bool finalizeAfterApply = false;
  if (_previousSamples.count(level) != 0) {
    _log.Debug("We are in a loop, choose best sample and continue");
    int bestLevel = 0;
    float bestFps = 0.0f;
    // The strict comparison over an ordered map keeps the lower level on a tie. With 30 FPS on
    // level 10, 58 on 5 and 52 on 7, level 5 wins.
    for (const auto& [sampleLevel, fps] : _previousSamples) {
      if (fps > bestFps) {
        bestLevel = sampleLevel;
        bestFps = fps;
      }
    }
    _log.Debug(fmt::format("## BEST SAMPLE: QualitySetting: {}, FPS: {}", bestLevel, bestFps));
    level = bestLevel;
    // FinalizeQualitySetting takes the rate it reports and caps to from this field, so it must
    // belong to the chosen level.
    _fpsOnLastSnapshot = bestFps;
    finalizeAfterApply = true;
  }
  _log.Debug("Set QualitySetting: " + std::to_string(level));
  _previousQualitySetting = _currentQualitySetting;
  _currentQualitySetting = level;
  ApplyQualitySetting(level);
  // Finalizing comes after applying because it replaces the target rate that ApplyQualitySetting
  // has just set with the measured one.
  if (finalizeAfterApply) FinalizeQualitySetting(level);
}

void TavGmLiveTune::ApplyQualitySetting(int qualitySetting) {
  // Vsync off, so the target rate alone paces the frames the tuning measures.
  engine::Time::SetTargetFrameRate(_targetFps);
  engine::Time::SetVSyncCount(0);
  // No graphics setting other than frame pacing is changed here; the subscribers turn the level
  // into one.
  _qualitySettingsApplied.Raise(qualitySetting);
}

void TavGmLiveTune::FinalizeQualitySetting(int qualitySetting) {
  // Set before the event is raised, so a handler that calls back in finds tuning closed.
  _isTuningCompleted = true;
  const float last = _fpsOnLastSnapshot;
  _log.Info(fmt::format("Best value for Quality Setting is: {}, best FPS available: {}", qualitySetting, last));
  engine::SettingsStore& store = engine::Settings();
  store.SetInt(QualitySettingKey, qualitySetting);
  store.Save();
  // The fraction is cut off, and the result becomes the frame cap: an average of 57.8 caps at 57.
  const int finalFps = static_cast<int>(last);
  engine::Time::SetTargetFrameRate(finalFps);
  // With nothing received the field is 0, which no clamped level equals, so a purely local result
  // counts as Runtime. A remote level that survives tuning keeps its source.
  if (_receivedQualitySetting != qualitySetting) _source = LiveTuneSource::Runtime;
  TarvoCoroutine::EnumeratorExtensions::StartCoroutine(
      PerformanceReportRoutine(qualitySetting, _initialFps, finalFps, _lifetime.Token()));
  _tuningCompleted.Raise(qualitySetting, finalFps, _source);
}

// ---- reporting ----

void TavGmLiveTune::ReportPerformance(int qualitySetting, int initialFps, int finalFps) {
  // Sends the caller's own numbers through the same routine and leaves the tuning state as it is.
  TarvoCoroutine::EnumeratorExtensions::StartCoroutine(
      PerformanceReportRoutine(qualitySetting, initialFps, finalFps, _lifetime.Token()));
}

engine::Routine TavGmLiveTune::PerformanceReportRoutine(int qualitySetting, int initialFps, int finalFps,
                                                        engine::AliveToken alive) {
  if (!alive.IsAlive()) co_return;
  if (!TavGm::IsInitialized()) {
    _log.Error("TavGm is NOT Initialized yet!");
    co_return;
  }
  const TavGmConfig* config = TavGm::Config();
  // A missing configuration does not stop the report; it goes out with game id 0 and empty device
  // fields.
  const std::string gameId = std::to_string(config != nullptr ? config->GameId() : 0);
  _log.Debug(
      fmt::format("PerformanceReport:\nplayerId:{0}\ngameId: {1}\nqualitySetting: {2}\ninitialFps: {3}\nfinalFps: {4}",
                  TavGm::PlayerId(), gameId, qualitySetting, initialFps, finalFps));
  engine::net::HttpForm form = TavGm::CreateRequest();
  form.Add("deviceModel", config != nullptr ? config->DeviceModel() : std::string());
  form.Add("deviceOs", config != nullptr ? config->DeviceOs() : std::string());
  form.Add("qualitySetting", std::to_string(qualitySetting));
  form.Add("initialFps", std::to_string(initialFps));
  form.Add("finalFps", std::to_string(finalFps));
  // HttpRequest never sends chunked bodies nor the 100-continue handshake; no time-out is set.
  auto request = engine::net::HttpRequest::Post(TavGm::TavGmTrackerUrl() + "/performance", std::move(form));
  engine::net::HttpClient::Shared().Send(request);
  // Built as a named local: g++ 12 mis-destroys capturing temporaries inside co_yield.
  engine::Wait answer = engine::WaitUntil([request] { return request->IsDone(); });
  co_yield std::move(answer);
  // The wait can span many frames, and the log used below is a member of this object.
  if (!alive.IsAlive()) co_return;
  // A refused report is logged and not repeated; the level itself was stored before the report
  // began.
  if (request->StatusCode() != 200) {
    OutsideLog::Error(_log, fmt::format("Performance report REJECTED! responseCode: {0} errorCode: {1}",
                                        request->StatusCode(), request->Text()));
    co_return;
  }
  JsonDictionary result;
  if (TavGmHelper::GetServerResult(request->Text(), result)) _log.Info("Performance report is sent!");
}

}  // namespace TarvoGM
