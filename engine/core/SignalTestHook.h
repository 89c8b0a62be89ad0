#pragma once
// engine/core/SignalTestHook.h — tests only: raise a signal from outside its owner.
//
// Production code raises only the signals it owns; a test that stands in for an owner (a fake
// platform, an event the scene would send) goes through this hook, so every such raise is easy
// to find.
#include <type_traits>
#include <utility>

#include "engine/core/Signal.h"

namespace engine {

struct SignalTestHook {
  // The values convert to the signal's own argument types, so braced lists ({0.5f, 0.5f}) work.
  template <class... Args>
  static void Raise(Sink<Args...> sink, std::type_identity_t<Args>... values) {
    sink._event->Raise(std::forward<Args>(values)...);
  }
};

}  // namespace engine
