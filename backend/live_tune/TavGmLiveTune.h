#pragma once
// backend/live_tune/TavGmLiveTune.h — picks a graphics quality level (1..10) for this device from
// the measured frame rate (reached as TavGm::LiveTune()). The controller turns a level into a
// resolution scale of (level + 8) / 18.
//
// Where the level comes from, in order: the level an earlier tuning stored ("qualitySetting"),
// the backend's "qualitySetting" in the initialize answer, or a two-second measurement (QuickTune).
// The game may then refine it: TakeSnapshot(seconds) measures, ApplyResult() judges the snapshot
// against the target frame rate (60, lowered to 30 once for weak devices) and moves the level up
// or down or fixes it. A fixed level is stored, reported to the backend and announced with
// TuningCompleted.
//
// Nothing happens while live tune is off: by the server's game settings or by the preference
// "LiveTuneEnabled" (1 = on; absent counts as on).
#include <map>
#include <memory>

#include "backend/live_tune/TavGmFpsSampler.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Routine.h"
#include "foundation/log/TavLog.h"

namespace TarvoGM {

class TavGmLiveTune {
 public:
  enum class LiveTuneSource : int { None = 0, Remote = 1, Runtime = 2 };

  static constexpr int SampleRate = 10;                               // samples per second of a snapshot
  static constexpr const char* QualitySettingKey = "qualitySetting";  // preference and answer key
  static constexpr const char* LiveTuneEnabledKey = "LiveTuneEnabled";
  static constexpr int QuickTuneSampleCount = 30;
  static constexpr int QuickTuneSampleRate = 15;

  TavGmLiveTune();
  virtual ~TavGmLiveTune();
  TavGmLiveTune(const TavGmLiveTune&) = delete;
  TavGmLiveTune& operator=(const TavGmLiveTune&) = delete;

  // Makes TavGm::Create build this service.
  static void InstallFactory();

  engine::Event<int>& QualitySettingsApplied() { return _qualitySettingsApplied; }         // (level)
  engine::Event<int, int, LiveTuneSource>& TuningCompleted() { return _tuningCompleted; }  // (level, fps, source)

  bool IsTuningCompleted() const { return _isTuningCompleted; }
  bool IsLiveTuneEnabled();
  void SetIsLiveTuneEnabled(bool value);

  void QuickTune();
  void TakeSnapshot(int duration);  // seconds
  void ApplyResult();
  void ReportPerformance(int qualitySetting, int initialFps, int finalFps);
  virtual void SetQualitySetting(int qualitySetting);

  int InitialWidth() const { return _initialWidth; }
  int InitialHeight() const { return _initialHeight; }
  int MinimumInitialFpsLimit() const { return _minimumInitialFpsLimit; }

  // State, for the debug console and tests.
  LiveTuneSource Source() const { return _source; }
  int CurrentQualitySetting() const { return _currentQualitySetting; }
  int PreviousQualitySetting() const { return _previousQualitySetting; }
  int TargetFps() const { return _targetFps; }
  int InitialFps() const { return _initialFps; }
  float FpsOnLastSnapshot() const { return _fpsOnLastSnapshot; }
  bool IsWaitingForApplyResult() const { return _waitingForApplyResult; }
  const std::map<int, float>& PreviousSamples() const { return _previousSamples; }
  // clamp(round(average × 9 / target + 1), 1, 10), halves to even.
  static int CalculatedQualitySetting(float averageFps, int targetFps);

 private:
  void OnGmInitialized(bool liveTuneEnabledBySettings);
  void LoadConfiguration();
  void ApplyConfiguration(int qualitySetting);
  bool CanBeTuned();
  void OnQuickTuneSample(float average);
  void OnSnapshotSample(float average);
  void RecordSample(float average);
  void ApplyQualitySetting(int qualitySetting);
  void FinalizeQualitySetting(int qualitySetting);
  engine::Routine PerformanceReportRoutine(int qualitySetting, int initialFps, int finalFps, engine::AliveToken alive);

  engine::Event<int> _qualitySettingsApplied;
  bool _isTuningCompleted = false;
  engine::Event<int, int, LiveTuneSource> _tuningCompleted;
  int _liveTuneEnabledCache = -1;  // -1: the preference was not read yet
  bool _enabledByGameSettings = false;
  LiveTuneSource _source = LiveTuneSource::None;
  int _receivedQualitySetting = 0;
  int _targetFps = 60;
  std::map<int, float> _previousSamples;  // level -> average FPS, one measurement per level
  TavGmFpsSampler _fpsSampler;
  int _initialWidth = 0;
  int _initialHeight = 0;
  int _initialFps = -1;
  float _fpsOnPreviousSnapshot = -1.0f;
  float _fpsOnLastSnapshot = -1.0f;
  bool _waitingForApplyResult = false;
  bool _configApplied = false;
  int _previousQualitySetting = 10;
  int _currentQualitySetting = 10;
  const int _minimumInitialFpsLimit = 20;
  TarvoLog::TavLog _log;
  engine::Lifetime _lifetime;
};

}  // namespace TarvoGM
