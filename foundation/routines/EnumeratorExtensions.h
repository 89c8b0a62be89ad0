/*
 * Thin wrappers that pass a routine on to CoroutineController; the start forms take it by value
 * and move it along, so the caller gives it up.
 */
#pragma once
// foundation/routines/EnumeratorExtensions.h — the call forms used on a routine object.
#include "foundation/routines/CoroutineController.h"

namespace TarvoCoroutine::EnumeratorExtensions {

inline void StartCoroutine(engine::Routine routine, IfExists overrideIfExists = IfExists::Refuse,
                           CoroutineController::OnFinished onFinished = {}) {
  CoroutineController::StartCoroutine(std::move(routine), overrideIfExists, std::move(onFinished));
}
inline void StartCoroutine(engine::Routine routine, CoroutineController::Key key,
                           IfExists overrideIfExists = IfExists::Refuse,
                           CoroutineController::OnFinished onFinished = {}) {
  CoroutineController::StartCoroutine(std::move(routine), std::move(key), overrideIfExists, std::move(onFinished));
}
// The pointer goes on unconverted so that the controller can turn null into the default key;
// building a std::string from null would be undefined.
inline void StartCoroutine(engine::Routine routine, const char* key, IfExists overrideIfExists = IfExists::Refuse,
                           CoroutineController::OnFinished onFinished = {}) {
  CoroutineController::StartCoroutine(std::move(routine), key, overrideIfExists, std::move(onFinished));
}
// Looks up the default key, so it stops whichever run of that coroutine function holds it, not
// this particular object.
inline void StopCoroutine(const engine::Routine& routine) { CoroutineController::StopCoroutine(routine); }
// Stops by key alone; the routine is not looked at.
inline void StopCoroutine(const engine::Routine& /*routine*/, const std::string& key) {
  CoroutineController::StopCoroutine(key);
}

}  // namespace TarvoCoroutine::EnumeratorExtensions
