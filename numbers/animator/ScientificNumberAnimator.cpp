#include "numbers/animator/ScientificNumberAnimator.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "numbers/Extensions.h"

namespace Halvek::FloatingPoint {

ScientificNumberAnimator::ScientificNumberAnimator(engine::Component& behaviour, TextSetter setText,
                                                   ScientificFloat value, ScientificFloatFormatter formatter)
    : _behaviour(&behaviour), _setText(std::move(setText)), _value(value) {
  SetFormat(std::move(formatter));
}

ScientificNumberAnimator::~ScientificNumberAnimator() {
  StopRunning();
  Dispose();
}

const ScientificFloatFormatter& ScientificNumberAnimator::DefaultFormatter() {
  static const ScientificFloatFormatter formatter = [](const ScientificFloat& value) {
    return Extensions::Beautify(value, 2);
  };
  return formatter;
}

void ScientificNumberAnimator::SetFormat(ScientificFloatFormatter formatter) {
  _formatter = formatter ? std::move(formatter) : DefaultFormatter();
  ShowValue();
}

void ScientificNumberAnimator::UpdateValue(const ScientificFloat& to, float timer, Callback onComplete) {
  const ScientificFloat difference = to - _value;
  _updateComplete.push_back(std::move(onComplete));
  StopRunning();
  const std::uint64_t generation = ++_generation;
  engine::Component* host = _behaviour.Get();
  if (host == nullptr) {
    Land(to);
    return;
  }
  const engine::RoutineId id =
      host->GetGameObject().GetRuntime().Routines().Start(UpdateRoutine(generation, to, difference, timer), host);
  // A count that completed within Start (timer ≤ 0) may have started the next one from its
  // completion handler: only a count still current keeps its handle.
  if (_generation == generation) _updateRoutine = id;
}

void ScientificNumberAnimator::Dispose() { RaiseUpdateComplete(); }

engine::Routine ScientificNumberAnimator::UpdateRoutine(std::uint64_t generation, ScientificFloat to,
                                                        ScientificFloat difference, float timer) {
  const ScientificFloat totalTime = timer;
  while (timer > 0.0f) {
    co_yield engine::WaitForNextFrame();
    // The last frame moves only by the time that was left, so no text ever passes the target.
    const float delta = std::min(engine::Time::DeltaTime(), timer);
    timer -= engine::Time::DeltaTime();
    _value = _value + difference * ScientificFloat(delta) / totalTime;
    ShowValue();
    // The text's owner may have started another count from its text callback.
    if (_generation != generation) co_return;
  }
  _updateRoutine = 0;
  Land(to);
}

void ScientificNumberAnimator::StopRunning() {
  if (_updateRoutine == 0) return;
  if (engine::Component* host = _behaviour.Get()) host->GetGameObject().GetRuntime().Routines().Stop(_updateRoutine);
  _updateRoutine = 0;
}

void ScientificNumberAnimator::Land(const ScientificFloat& to) {
  _value.SetPrefix(to.Prefix());
  _value.SetPower(to.Power());
  ShowValue();
  RaiseUpdateComplete();
}

void ScientificNumberAnimator::ShowValue() {
  if (_setText) _setText(_formatter(_value));
}

void ScientificNumberAnimator::RaiseUpdateComplete() {
  // Handlers added while these run (a completion that starts the next count) wait for the next raise.
  std::vector<Callback> pending;
  pending.swap(_updateComplete);
  for (Callback& callback : pending)
    if (callback) callback();
}

}  // namespace Halvek::FloatingPoint
