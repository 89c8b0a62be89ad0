/*
 * Steps a wrapped routine on the host and reports its end, first to the callback, then through the
 * event. Stop() only sets flags, which the wrapper checks when it is resumed after each wait.
 */
#include "foundation/routines/TavCoroutine.h"

#include "foundation/routines/CoroutineWorker.h"

namespace TarvoCoroutine {

TavCoroutine::TavCoroutine(std::string key, engine::Routine iEnumerator, FinishedCallback callback)
    : _callback(std::move(callback)), _key(std::move(key)), _routine(std::move(iEnumerator)) {}

void TavCoroutine::Start() {
  _running = true;
  // shared_from_this() needs an owning shared_ptr; the wrapper's copy keeps this object alive
  // until it has reported.
  CoroutineWorker::Instance().StartRoutine(Wrapper(shared_from_this()));
}

void TavCoroutine::Stop() {
  _running = false;
  _stopped = true;
}

engine::Routine TavCoroutine::Wrapper(std::shared_ptr<TavCoroutine> self) {
  co_yield engine::WaitForNextFrame();
  while (self->_running) {
    if (!self->_routine.MoveNext()) {
      self->_running = false;
      break;
    }
    co_yield self->_routine.TakeCurrent();
  }
  if (self->_callback) self->_callback(self->_stopped);
  // Read afresh: a stop made inside the callback is reported as a stop.
  self->_finished.Raise(*self, self->_stopped);
}

}  // namespace TarvoCoroutine
