#pragma once
// engine/core/SignalTestHook.h — tests only: raise a signal from outside its owner.
//
// Production code raises only the signals it owns; a test that stands in for an owner (a fake
// platform, an event the scene would send) goes through this hook, so every such raise is easy
// to find.
#include <utility>

#include "engine/core/Signal.h"

namespace engine {

struct SignalTestHook {
  template <class... Args, class... Values>
  static void Raise(Sink<Args...> sink, Values&&... values) {
    sink._event->Raise(std::forward<Values>(values)...);
  }
};

}  // namespace engine
