#pragma once
// foundation/utils/ServiceContext.h — the one owner of the service layer's state.
//
// The static facades (TavGm, its controller, tracking authorization, the Facebook bridge, the
// secret redaction list, ...) are the API; the state behind them lives here, one part per module,
// made on first use. The context is used for one run: it is reset when the Runtime during which
// it was used goes away, after that Runtime's scene, so two Runtimes made one after the other
// share none of it. Reset() is the one place that drops it all (newest part first) for code that
// needs a fresh service layer within one run.
//
// Module wiring (the factories modules install into TavGm) is not run state and stays.
#include "engine/core/ServiceSlots.h"

namespace TarvoUtils {

class ServiceContext {
 public:
  // The state part of one module, made with T() on first use.
  template <class T>
  static T& Part() {
    ServiceContext& context = Current();
    return context._parts.Get<T>(context);
  }
  // Drops every part, newest first. A part may still use the facades while it goes; what it makes
  // then goes too.
  static void Reset();

 private:
  static ServiceContext& Instance();
  static ServiceContext& Current();  // Instance(), bound to the current Runtime's life

  engine::ServiceSlots _parts;
};

}  // namespace TarvoUtils
