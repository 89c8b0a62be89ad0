#pragma once
// foundation/routines/ActionExtensions.h — delay an action: real time, never overriding.
#include "foundation/routines/CoroutineController.h"

namespace TarvoCoroutine::ActionExtensions {

inline void DoAfterGivenTime(std::function<void()> action, float time, CoroutineController::Key key = std::nullopt) {
  CoroutineController::DoAfterGivenTime(time, std::move(action), std::move(key), IfExists::Refuse,
                                        engine::TimeMode::Unscaled);
}

}  // namespace TarvoCoroutine::ActionExtensions
