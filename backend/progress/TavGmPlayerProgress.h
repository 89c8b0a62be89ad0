#pragma once
// backend/progress/TavGmPlayerProgress.h — how long the player spends on each step of the game,
// reported to the backend's player-progress endpoint (reached as TavGm::PlayerProgress()).
//
// Steps: "GameStart" (application start to the first level of an installation) and one step per
// level attempt, "L" + the level with at least three digits. The game flow calls StartProgress()
// when a level starts and StopProgress(status) when it ends; both use the stored level number
// ("gmProgressLevel"), which advances on status 1 and 2.
//
// Life of a step: running (paused while the application is in the background) -> stopped ->
// merged by Key (name + status) into the finished steps -> sent as one batch -> accepted (dropped)
// or rejected with code -1 / no readable answer (kept, retried after 10 s of real time). One batch
// is in flight at a time; steps finished meanwhile wait and go with the next batch.
//
// Stored keys: "gmPlayerProgress" (finished steps not yet accepted), "gmNonFinalizedPlayerProgress"
// (running steps, persistent mode only), "gmProgressGameStart" (1 once a level started),
// "gmProgressLevel" (the current level, 1 by default). Both dictionaries are written as
// {"keys": [...], "values": [...]}, the serializable dictionary layout.
//
// Design decisions:
//  - Finished steps are written to the store as soon as they are merged, not only after a failed
//    send, so a step is never only in memory while its batch is in flight.
//  - Routines and callbacks hold a weak token of this object: the facade may drop it (tests).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/progress/PlayerProgress.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Routine.h"
#include "foundation/log/TavLog.h"

namespace TarvoGM {

class TavGmPlayerProgress {
 public:
  // The batch as serialized: {"ProgressList": [...]}.
  struct PlayerProgressCollection {
    std::vector<PlayerProgress> ProgressList;
    nlohmann::ordered_json ToJson() const;
  };
  using ProgressDictionary = std::map<std::string, PlayerProgress>;  // ordered: batches are deterministic

  static constexpr float RetryIntervalInSeconds = 10.0f;
  static constexpr const char* PlayerProgressKey = "gmPlayerProgress";
  static constexpr const char* NonFinalizedPlayerProgressKey = "gmNonFinalizedPlayerProgress";
  static constexpr const char* ProgressGameStartKey = "gmProgressGameStart";
  static constexpr const char* ProgressLevelKey = "gmProgressLevel";
  static constexpr const char* SendProgressRoutineKey = "gmSendProgress";
  static constexpr const char* RetrySendProgressRoutineKey = "gmRetrySendProgress";

  explicit TavGmPlayerProgress(bool persistentProgressEnabled);
  ~TavGmPlayerProgress();
  TavGmPlayerProgress(const TavGmPlayerProgress&) = delete;
  TavGmPlayerProgress& operator=(const TavGmPlayerProgress&) = delete;

  // Makes TavGm::Create build this service.
  static void InstallFactory();

  void StartProgress();  // the stored level
  void StartProgress(int level);
  void PauseProgress();
  void PauseProgress(int level);
  void ResumeProgress();
  void ResumeProgress(int level);
  // status: 0 failed, 1 succeeded, 2 failed but the level still advances.
  void StopProgress(int status);
  void StopProgress(int level, int status);

  // State, for the debug console and tests.
  const ProgressDictionary& NonFinalized() const { return _nonFinalized; }
  const ProgressDictionary& Finalized() const { return _finalized; }
  const std::vector<PlayerProgress>& Waiting() const { return _waiting; }
  bool IsTrackingActive() const { return _trackingActive; }
  bool IsPersistent() const { return _persistent; }
  static int StoredLevel();
  static std::string StepNameOf(int level);  // "L" + at least three digits

 private:
  void StartProgress(const std::string& name);
  void PauseProgress(const std::string& name);
  void ResumeProgress(const std::string& name);
  void StopProgress(const std::string& name, int status);
  PlayerProgress* GetNonFinalizedProgress(const std::string& name);
  bool CheckLevel(int level) const;

  void SendFinishedStep(PlayerProgress step);
  void MergeIntoFinalized(const PlayerProgress& step);
  void SendProgress();
  engine::Routine SendProgressRoutine(std::string json, engine::AliveToken alive);
  void ScheduleRetry();

  void OnPauseStateChanged(bool paused);
  void OnFocusStateChanged(bool focused);
  void PauseAll();
  void ResumeAll();

  void StoreFinalized() const;
  void StoreNonFinalized() const;
  void DeleteStoredProgress() const;
  bool LoadDictionary(const char* key, ProgressDictionary& into) const;

  TarvoLog::TavLog _log;
  PlayerProgressCollection _collection;
  ProgressDictionary _nonFinalized;
  ProgressDictionary _finalized;
  std::vector<PlayerProgress> _waiting;
  bool _trackingActive = false;
  bool _persistent = false;
  bool _sendAfterInitializedPending = false;
  engine::Lifetime _lifetime;  // its callbacks and event handlers run while it lives
};

}  // namespace TarvoGM
