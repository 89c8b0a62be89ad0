#pragma once
// backend/progress/PlayerProgress.h — one timed step of the game: the start-up ("GameStart") or one
// attempt at a level ("L001", "L012", "L1234"), or several attempts merged under one Key.
//
// The four public fields are the stored and sent record; the stopwatch is not. It runs on the
// engine's real-time clock, so a virtual clock drives it in tests and it stops only when told
// (the owner pauses it while the application is in the background).
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace TarvoGM {

class PlayerProgress {
 public:
  PlayerProgress() = default;                 // stopwatch stopped
  explicit PlayerProgress(std::string name);  // stopwatch started at once

  std::string stepName;  // "GameStart" or "L" + the level with at least three digits
  int stepCount = 0;     // attempts merged into this entry
  int stepDuration = 0;  // whole seconds, summed over the merged attempts
  int status = 0;        // 1 = succeeded, 0 = failed

  // stepName followed by status in decimal ("L0031"): the merge key of finished steps.
  std::string Key() const;

  void Pause();   // stops the stopwatch if it runs
  void Resume();  // starts it if it does not
  // Stops the stopwatch, adds its seconds (rounded, halves to even) to stepDuration, resets it.
  void SaveDuration();
  // A finished attempt: stepCount 1, the given status, the duration saved.
  void Finalize(int targetStatus);

  bool IsRunning() const { return _running; }
  double ElapsedSeconds() const;  // of the stopwatch, not yet in stepDuration

  // Fields in their documented order: the endpoint's peers may read them by position.
  nlohmann::ordered_json ToJson() const;
  // Reads a stored record; nothing when it is not an object with a text "stepName". Missing or
  // non-integer numbers read as 0.
  static std::optional<PlayerProgress> FromJson(const nlohmann::json& json);

 private:
  bool _running = false;
  double _startedAt = 0.0;  // realtime since start-up when the stopwatch last started
  double _elapsed = 0.0;    // seconds gathered before the last start
};

}  // namespace TarvoGM
