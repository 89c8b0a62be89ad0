#pragma once
// engine/tween/internal/TweenFactory.h — how every shortcut makes its tween: a getter and a setter
// over four floats, the end value, and what the tween belongs to.
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"
#include "engine/tween/internal/TweenState.h"

namespace engine::tween_detail {

struct TweenOwner {
  const void* target = nullptr;  // for tweens::Kill(target)
  std::weak_ptr<void> life;      // the life of the scene object it animates
  bool linked = false;           // false: `life` is not watched (plain values, materials)
};

TweenHandle MakeValueTween(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set, glm::vec4 end,
                           float duration, TweenOwner owner = {}, ValueMix mix = ValueMix::Linear);

}  // namespace engine::tween_detail
