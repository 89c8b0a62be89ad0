#pragma once
// foundation/routines/TavCoroutine.h — one routine scheduled under a key.
//
// The wrapper that the host steps first waits one frame (so the wrapped routine's first step never
// runs inside the starting call), then steps the wrapped routine and passes each of its waits on.
// A Stop() does not interrupt a wait in progress: the wrapper notices at the end of that wait and
// then reports the end, with stopped = true.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace TarvoCoroutine {

class TavCoroutine : public std::enable_shared_from_this<TavCoroutine> {
 public:
  using FinishedCallback = std::function<void(bool stopped)>;

  TavCoroutine(std::string key, engine::Routine iEnumerator, FinishedCallback callback);

  engine::Event<TavCoroutine&, bool>& Finished() { return _finished; }
  const FinishedCallback& Callback() const { return _callback; }
  const std::string& Key() const { return _key; }
  bool Running() const { return _running; }
  bool Stopped() const { return _stopped; }

  void Start();  // hands the wrapper to the routine host
  void Stop();   // running = false, stopped = true

 private:
  static engine::Routine Wrapper(std::shared_ptr<TavCoroutine> self);

  engine::Event<TavCoroutine&, bool> _finished;
  FinishedCallback _callback;
  std::string _key;
  engine::Routine _routine;
  bool _running = false;
  bool _stopped = false;
};

}  // namespace TarvoCoroutine
