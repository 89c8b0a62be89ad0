#pragma once
// game/screens/ColorExtensions.h — a colour with a new alpha, and a gradient animation for 3D text.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/tween/Sequence.h"

namespace engine {
class TextMesh;
}

namespace Game::Scripts {

struct GradientColorKey {
  glm::vec4 color{1.0f};
  float time = 0.0f;  // 0 .. 1 along the gradient
};

struct Gradient {
  std::vector<GradientColorKey> colorKeys;  // in time order
};

namespace ColorExtensions {

glm::vec4 Alpha(const glm::vec4& color, float alpha);

// A sequence over the gradient's keys: a key at time <= 0 sets the colour at once, every other
// key tweens to its colour over its share of duration, the last taking whatever time is left.
engine::SequenceHandle DOGradientColor(engine::TextMesh& target, const Gradient& gradient, float duration);

}  // namespace ColorExtensions
}  // namespace Game::Scripts
