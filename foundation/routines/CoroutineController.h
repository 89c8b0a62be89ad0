#pragma once
// foundation/routines/CoroutineController.h — the keyed routine scheduler.
//
// A key can be running only once. Starting under a taken key is refused with an error unless
// overrideIfExists, which stops the old routine first. Every routine reports its end once to its
// onFinished callback: stopped = true when stopped from outside (reported at the end of the wait
// that was in progress), false when it ended by itself (reported while the key is still
// registered, so IsCoroutineRunning(key) is false inside that callback and a new start under the
// key is refused there).
//
// Default key: without a key, a routine runs under the key of its coroutine function
// (engine::Routine::TypeKey): all runs of one function share it, whoever started them.
//
// The keyed forms of DoAfterCondition and DoAfterFixedUpdate register like any keyed start, so a
// key that is still taken is refused with the "ALREADY exists" error rather than replacing a
// routine that keeps running unregistered.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Signal.h"
#include "engine/core/Routine.h"
#include "engine/core/TimeMode.h"
#include "foundation/log/TavLog.h"
#include "foundation/routines/IfExists.h"
#include "foundation/routines/TavCoroutine.h"

namespace TarvoCoroutine {

class CoroutineController {
 public:
  using OnFinished = TavCoroutine::FinishedCallback;
  using Key = std::optional<std::string>;  // std::nullopt: the default key / no key

  static engine::Sink<TavCoroutine&> CoroutineStarted();
  static engine::Sink<TavCoroutine&, bool> CoroutineFinished();
  static const std::unordered_map<std::string, std::shared_ptr<TavCoroutine>>& Coroutines();

  static void StartCoroutine(engine::Routine iEnumerator, IfExists overrideIfExists = IfExists::Refuse,
                             OnFinished onFinished = {});
  static void StartCoroutine(engine::Routine iEnumerator, Key key, IfExists overrideIfExists = IfExists::Refuse,
                             OnFinished onFinished = {});
  // A null key means the default key, as an empty Key does.
  static void StartCoroutine(engine::Routine iEnumerator, const char* key, IfExists overrideIfExists = IfExists::Refuse,
                             OnFinished onFinished = {}) {
    StartCoroutine(std::move(iEnumerator), key == nullptr ? Key() : Key(key), overrideIfExists, std::move(onFinished));
  }

  static void StopCoroutine(const engine::Routine& iEnumerator);
  static void StopCoroutine(const std::string& key);
  static bool IsCoroutineRunning(const engine::Routine& iEnumerator);
  static bool IsCoroutineRunning(const std::string& key);

  static void DoAfterGivenTime(float time, std::function<void()> actionToInvoke, Key key = std::nullopt,
                               IfExists overrideIfExists = IfExists::Refuse,
                               engine::TimeMode timeMode = engine::TimeMode::Unscaled);
  static void DoAfterCondition(std::function<bool()> predicate, std::function<void()> actionToInvoke,
                               Key key = std::nullopt);
  static void DoAfterFixedUpdate(std::function<void()> actionToInvoke, Key key = std::nullopt,
                                 engine::TimeMode timeMode = engine::TimeMode::Unscaled);

  static std::string DefaultKey(const engine::Routine& iEnumerator) { return iEnumerator.TypeKey(); }

  // The routine host went away with every routine on it: drop the registry without callbacks.
  static void ForgetAll();

 private:
  static void RegisterAndRun(const std::string& key, engine::Routine iEnumerator, OnFinished onFinished);
  static void OnRoutineFinished(TavCoroutine& routine, bool stopped);
  static const TarvoLog::TavLog& Log();
};

}  // namespace TarvoCoroutine
