#pragma once
// foundation/routines/CoroutineWorker.h — the hidden component that hosts every scheduled routine.
//
// Created on first use as "_CoroutineWorker", kept across scene loads. ActiveCoroutines mirrors
// the scheduler's registry for inspection in the debug console.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace TarvoCoroutine {

class CoroutineWorker : public engine::Component {
 public:
  static CoroutineWorker& Instance();
  const std::vector<std::string>& ActiveCoroutines() const { return _activeCoroutines; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<std::string> _activeCoroutines;
  engine::Connection _started;
  engine::Connection _finished;
};

}  // namespace TarvoCoroutine
