#pragma once
// backend/core/WeakSubscription.h — subscribes an object held by shared_ptr to a static event
// without the event keeping it alive.
//
// The handler holds a weak reference; once the object is gone the handler removes itself the next
// time the event is raised. The backend's services never unsubscribe in their destructors: they
// live in static state, and at the end of the process the events of other modules may already be
// destroyed, so touching them then would be undefined.
#include <memory>

#include "engine/core/Lifetime.h"
#include "engine/core/Signal.h"

namespace TarvoGM {

template <class Self, class Handler, class... Args>
void SubscribeWeak(engine::Sink<Args...> event, const std::weak_ptr<Self>& weak, Handler handler) {
  auto id = std::make_shared<engine::HandlerId>(0);
  *id = event.Subscribe([event, id, weak, handler](Args... args) {
    if (std::shared_ptr<Self> self = weak.lock()) {
      handler(*self, args...);
    } else {
      event.Unsubscribe(*id);
    }
  });
}

// The same for an object that is not held by shared_ptr: it owns an engine::Lifetime, and the
// handler runs only while the token taken from it reads alive.
template <class Handler, class... Args>
void SubscribeWhileAlive(engine::Sink<Args...> event, engine::AliveToken alive, Handler handler) {
  auto id = std::make_shared<engine::HandlerId>(0);
  *id = event.Subscribe([event, id, alive, handler](Args... args) {
    if (!alive.IsAlive()) {
      event.Unsubscribe(*id);
    } else {
      handler(args...);
    }
  });
}

}  // namespace TarvoGM
