/*
 * Provides the single host component for routines and mirrors the keys the controller registers.
 * Instance() finds or creates it; Awake subscribes to the controller's start and end events, and
 * OnDestroy disconnects and clears the controller's registry.
 */
#include "foundation/routines/CoroutineWorker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "foundation/routines/CoroutineController.h"

namespace TarvoCoroutine {
namespace {
engine::Ref<CoroutineWorker> g_instance;
}

CoroutineWorker& CoroutineWorker::Instance() {
  // A worker already marked for destruction counts as gone, so new routines get a fresh host
  // rather than one about to die.
  if (CoroutineWorker* worker = g_instance.Get(); worker != nullptr && !worker->IsDestroyPending()) return *worker;
  engine::Runtime& runtime = engine::Runtime::Current();
  engine::GameObject& object = runtime.CreateObject("_CoroutineWorker");
  runtime.DontDestroyOnLoad(object);
  CoroutineWorker& worker = object.AddComponent<CoroutineWorker>();
  g_instance = &worker;
  return worker;
}

void CoroutineWorker::Awake() {
  _started = engine::Connect(CoroutineController::CoroutineStarted(),
                             [this](TavCoroutine& routine) { _activeCoroutines.push_back(routine.Key()); });
  _finished = engine::Connect(CoroutineController::CoroutineFinished(), [this](TavCoroutine& routine, bool) {
    auto it = std::find(_activeCoroutines.begin(), _activeCoroutines.end(), routine.Key());
    if (it != _activeCoroutines.end()) _activeCoroutines.erase(it);
  });
}

void CoroutineWorker::OnDestroy() {
  // Both handlers capture this, so they must not outlive the component.
  _started.Reset();
  _finished.Reset();
  // Every routine died with the host; the registry must not keep their keys taken.
  CoroutineController::ForgetAll();
}

}  // namespace TarvoCoroutine
