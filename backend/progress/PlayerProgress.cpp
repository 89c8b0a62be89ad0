/*
 * Times a step with a pausable stopwatch and converts it to and from a stored record. Running time
 * is the span since the last start plus the seconds banked by earlier pauses. Only SaveDuration
 * moves it into the record, so ToJson leaves out time that was not saved first.
 */
#include "backend/progress/PlayerProgress.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"

namespace TarvoGM {
namespace {

int IntegerOr0(const nlohmann::json& json, const char* name) {
  auto it = json.find(name);
  if (it == json.end() || !it->is_number_integer()) return 0;
  const auto value = it->get<long long>();
  // A value that does not fit an int reads as 0, like a missing one, instead of being cut down by
  // the cast.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(value);
}

}  // namespace

PlayerProgress::PlayerProgress(std::string name) : stepName(std::move(name)) { Resume(); }

std::string PlayerProgress::Key() const { return stepName + std::to_string(status); }

void PlayerProgress::Pause() {
  // A second pause would otherwise add the same span twice.
  if (!_running) return;
  _elapsed += engine::Time::RealtimeSinceStartup() - _startedAt;
  _running = false;
}

void PlayerProgress::Resume() {
  if (_running) return;
  _startedAt = engine::Time::RealtimeSinceStartup();
  _running = true;
}

double PlayerProgress::ElapsedSeconds() const {
  // Started at 10, paused at 14, resumed at 20 and read at 23, this gives 4 + 3 = 7 seconds.
  return _elapsed + (_running ? engine::Time::RealtimeSinceStartup() - _startedAt : 0.0);
}

void PlayerProgress::SaveDuration() {
  const double seconds = ElapsedSeconds();
  _running = false;
  _elapsed = 0.0;
  // nearbyint rounds halves to the even neighbour under the default rounding mode.
  stepDuration += static_cast<int>(std::nearbyint(seconds));
}

void PlayerProgress::Finalize(int targetStatus) {
  stepCount = 1;
  status = targetStatus;
  SaveDuration();
}

nlohmann::ordered_json PlayerProgress::ToJson() const {
  return nlohmann::ordered_json{
      {"stepName", stepName}, {"stepCount", stepCount}, {"stepDuration", stepDuration}, {"status", status}};
}

std::optional<PlayerProgress> PlayerProgress::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  auto name = json.find("stepName");
  if (name == json.end() || !name->is_string()) return std::nullopt;
  // The default constructor leaves the stopwatch stopped, so a loaded step counts no time until
  // Resume.
  PlayerProgress progress;
  progress.stepName = name->get<std::string>();
  progress.stepCount = IntegerOr0(json, "stepCount");
  progress.stepDuration = IntegerOr0(json, "stepDuration");
  progress.status = IntegerOr0(json, "status");
  return progress;
}

}  // namespace TarvoGM
