/*
 * Keeps one process-wide connection flag and tells subscribers when it flips. Initialize() takes a
 * first reading and starts a routine that polls; the poll, Refresh() and outside callers all go
 * through SetHasConnection(), the one place that raises the signal.
 */
#include "foundation/utils/InternetConnectionController.h"

#include <memory>
#include <string>

#include "engine/platform/Device.h"
#include "foundation/routines/CoroutineController.h"
#include "foundation/routines/EnumeratorExtensions.h"

namespace TarvoUtils {
namespace {

struct State {
  engine::Signal<bool> statusChanged;
  bool hasConnection = false;
  int internetReachability = 0;
  bool initialized = false;
  std::string watcherKey;
  InternetConnectionController::ReachabilitySource source;
};

State& GetState() {
  static State state;
  return state;
}

engine::Routine CheckInternetConnection() {
  for (;;) {
    const int reachability = InternetConnectionController::ReadReachability();
    State& s = GetState();
    // The codes are compared, not the flag, so this loop leaves a value set through
    // SetHasConnection() alone until the code changes.
    if (reachability != s.internetReachability) {
      s.internetReachability = reachability;
      InternetConnectionController::SetHasConnection(reachability != 0);
    }
    co_yield engine::WaitForSecondsRealtime(1.0f);
  }
}

}  // namespace

int InternetConnectionController::ReadReachability() {
  State& s = GetState();
  return s.source ? s.source() : static_cast<int>(engine::Device::Reachability());
}

void InternetConnectionController::SetReachabilitySource(ReachabilitySource source) {
  GetState().source = std::move(source);
}

void InternetConnectionController::Initialize() {
  State& s = GetState();
  // Once per process; the watcher only ends when its host does (a torn-down runtime in tests).
  if (s.initialized && TarvoCoroutine::CoroutineController::IsCoroutineRunning(s.watcherKey)) return;
  s.initialized = true;
  // Set before the watcher starts, so its first pass acts only if the code has changed since.
  s.internetReachability = ReadReachability();
  SetHasConnection(s.internetReachability != 0);
  engine::Routine watcher = CheckInternetConnection();
  // The key is read before the move below gives the routine away; the check above uses it to see
  // whether the watcher still runs.
  s.watcherKey = TarvoCoroutine::CoroutineController::DefaultKey(watcher);
  TarvoCoroutine::EnumeratorExtensions::StartCoroutine(std::move(watcher));
}

void InternetConnectionController::Refresh() {
  State& s = GetState();
  s.internetReachability = ReadReachability();
  SetHasConnection(s.internetReachability != 0);
}

bool InternetConnectionController::HasConnection() { return GetState().hasConnection; }

void InternetConnectionController::SetHasConnection(bool value) {
  State& s = GetState();
  if (s.hasConnection == value) return;
  // Stored before raising, so handlers that call HasConnection() see the new value.
  s.hasConnection = value;
  s.statusChanged.Raise(value);
}

engine::Sink<bool> InternetConnectionController::StatusChanged() { return GetState().statusChanged.Sink(); }

void InternetConnectionController::DoAfterConnectionAvailable(std::function<void()> action) {
  if (HasConnection()) {
    action();
    return;
  }
  // Subscribe() returns the id only after the handler is built, so the handler shares a cell that
  // is filled afterwards and unsubscribes itself through it.
  auto id = std::make_shared<engine::HandlerId>(0);
  *id = StatusChanged().Subscribe([id, action = std::move(action)](bool connected) {
    if (!connected) return;
    StatusChanged().Unsubscribe(*id);
    action();
  });
}

}  // namespace TarvoUtils
