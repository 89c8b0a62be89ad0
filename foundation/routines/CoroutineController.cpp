/*
 * Keeps a process-wide registry of routines by key and announces their starts and ends. A keyed
 * start resolves its key, refuses or stops the current holder, then RegisterAndRun subscribes to
 * the routine's end, starts it and files it. A routine that ends by itself leaves the registry
 * through OnRoutineFinished, while StopCoroutine takes its routine out at once. Delays without a
 * key skip the registry and run straight on CoroutineWorker.
 */
#include "foundation/routines/CoroutineController.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "foundation/routines/CoroutineWorker.h"

namespace TarvoCoroutine {
namespace {

struct State {
  engine::Signal<TavCoroutine&> started;
  engine::Signal<TavCoroutine&, bool> finished;
  std::unordered_map<std::string, std::shared_ptr<TavCoroutine>> coroutines;
  std::unordered_map<const TavCoroutine*, engine::HandlerId> endHandlers;
  // With the threshold at Warning (20), the Debug and Info lines below are filtered out, since 20
  // <= 10 fails; refused starts and unknown keys pass it as errors (40).
  TarvoLog::TavLog log{"CoroutineController", TarvoLog::DebugLevels::Warning};
};

State& GetState() {
  static State state;
  return state;
}

// Parameters are taken by value so that the coroutine frame owns them; a reference could dangle
// once the caller returns during the wait.
engine::Routine Wait(float time, std::function<void()> action) {
  co_yield engine::WaitForSeconds(time);
  if (action) action();
}

engine::Routine WaitInRealTime(float time, std::function<void()> action) {
  co_yield engine::WaitForSecondsRealtime(time);
  if (action) action();
}

engine::Routine WaitUntil(std::function<bool()> predicate, std::function<void()> action) {
  co_yield engine::WaitUntil(std::move(predicate));
  if (action) action();
}

}  // namespace

engine::Sink<TavCoroutine&> CoroutineController::CoroutineStarted() { return GetState().started.Sink(); }
engine::Sink<TavCoroutine&, bool> CoroutineController::CoroutineFinished() { return GetState().finished.Sink(); }
const std::unordered_map<std::string, std::shared_ptr<TavCoroutine>>& CoroutineController::Coroutines() {
  return GetState().coroutines;
}
const TarvoLog::TavLog& CoroutineController::Log() { return GetState().log; }

void CoroutineController::StartCoroutine(engine::Routine iEnumerator, IfExists overrideIfExists,
                                         OnFinished onFinished) {
  StartCoroutine(std::move(iEnumerator), Key(), overrideIfExists, std::move(onFinished));
}

void CoroutineController::StartCoroutine(engine::Routine iEnumerator, Key key, IfExists overrideIfExists,
                                         OnFinished onFinished) {
  // Resolved before the routine is moved away. Only nullopt selects the default key; an empty
  // string is a key like any other.
  const std::string resolved = key ? *key : DefaultKey(iEnumerator);
  if (GetState().coroutines.count(resolved) != 0) {
    if (overrideIfExists == IfExists::Refuse) {
      Log().Error(
          fmt::format("Coroutine ALREADY exists! Key: {0}\nHint: You can override it or if you want multiple "
                      "instances then give this coroutine a key!",
                      resolved));
      // The refused routine is dropped along with its onFinished, which is not called.
      return;
    }
    Log().Info(fmt::format("Coroutine already exists! It will be OVERRIDEN! Key: {0}", resolved));
    StopCoroutine(resolved);
  }
  RegisterAndRun(resolved, std::move(iEnumerator), std::move(onFinished));
}

// Overwrites whatever the key holds, so the caller must free the key first.
void CoroutineController::RegisterAndRun(const std::string& key, engine::Routine iEnumerator, OnFinished onFinished) {
  State& s = GetState();
  Log().Debug("Coroutine will be started. Key: " + key);
  auto routine = std::make_shared<TavCoroutine>(key, std::move(iEnumerator), std::move(onFinished));
  // The id is kept by routine address so that OnRoutineFinished can remove exactly this
  // subscription.
  s.endHandlers[routine.get()] = routine->Finished().Subscribe(&CoroutineController::OnRoutineFinished);
  routine->Start();
  s.coroutines[key] = routine;
  s.started.Raise(*routine);
}

void CoroutineController::OnRoutineFinished(TavCoroutine& routine, bool stopped) {
  State& s = GetState();
  if (auto it = s.endHandlers.find(&routine); it != s.endHandlers.end()) {
    routine.Finished().Unsubscribe(it->second);
    s.endHandlers.erase(it);
  }
  if (stopped) return;  // the registry was updated by the stop; the key may hold a newer routine
  auto it = s.coroutines.find(routine.Key());
  if (it == s.coroutines.end() || it->second.get() != &routine) return;
  auto keepAlive = it->second;  // the routine must outlive the event raised about it
  // Erased before the event, so a subscriber can start a new routine under the same key.
  s.coroutines.erase(it);
  s.finished.Raise(routine, false);
}

void CoroutineController::StopCoroutine(const engine::Routine& iEnumerator) {
  if (iEnumerator.IsEmpty()) return;
  StopCoroutine(DefaultKey(iEnumerator));
}

void CoroutineController::StopCoroutine(const std::string& key) {
  State& s = GetState();
  auto it = s.coroutines.find(key);
  if (it == s.coroutines.end()) {
    Log().Error("Coroutine does NOT exist! Key: " + key);
    return;
  }
  // This copy keeps the routine alive for the event after the registry lets go of it.
  auto routine = it->second;
  routine->Stop();
  s.coroutines.erase(it);
  s.finished.Raise(*routine, true);
  Log().Debug("Coroutine is STOPPED! Key: " + key);
}

bool CoroutineController::IsCoroutineRunning(const engine::Routine& iEnumerator) {
  return IsCoroutineRunning(DefaultKey(iEnumerator));
}

bool CoroutineController::IsCoroutineRunning(const std::string& key) {
  auto it = GetState().coroutines.find(key);
  return it != GetState().coroutines.end() && it->second->Running();
}

void CoroutineController::DoAfterGivenTime(float time, std::function<void()> actionToInvoke, Key key,
                                           IfExists overrideIfExists, engine::TimeMode timeMode) {
  engine::Routine routine = timeMode == engine::TimeMode::Unscaled ? WaitInRealTime(time, std::move(actionToInvoke))
                                                                   : Wait(time, std::move(actionToInvoke));
  if (key) {
    StartCoroutine(std::move(routine), std::move(key), overrideIfExists);
  } else {
    // No key means no registration here, not the default key: delays share one coroutine function,
    // so a second would be refused while the first waits. Such a delay raises no controller
    // events, cannot be stopped by key and ignores overrideIfExists.
    CoroutineWorker::Instance().StartRoutine(std::move(routine));
  }
}

void CoroutineController::DoAfterCondition(std::function<bool()> predicate, std::function<void()> actionToInvoke,
                                           Key key) {
  engine::Routine routine = WaitUntil(std::move(predicate), std::move(actionToInvoke));
  if (key) {
    StartCoroutine(std::move(routine), std::move(key), IfExists::Refuse);
  } else {
    CoroutineWorker::Instance().StartRoutine(std::move(routine));
  }
}

void CoroutineController::DoAfterFixedUpdate(std::function<void()> actionToInvoke, Key key, engine::TimeMode timeMode) {
  // Waits for the length of one fixed step, 0.02 s if that is the step, rather than for the fixed
  // update itself.
  DoAfterGivenTime(engine::Time::FixedDeltaTime(), std::move(actionToInvoke), std::move(key), IfExists::Refuse,
                   timeMode);
}

void CoroutineController::ForgetAll() {
  State& s = GetState();
  // endHandlers is keyed by addresses of routines held in the other map, so both are emptied
  // together.
  s.coroutines.clear();
  s.endHandlers.clear();
}

}  // namespace TarvoCoroutine
