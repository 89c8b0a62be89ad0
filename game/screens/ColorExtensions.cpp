/*
 * Builds a colour animation by appending one linear tween per gradient key, so the keys play one
 * after another. The tweens hold the text by reference, so it has to outlive the sequence.
 */
#include "game/screens/ColorExtensions.h"

#include <algorithm>

#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::ColorExtensions {

glm::vec4 Alpha(const glm::vec4& color, float alpha) { return {color.r, color.g, color.b, alpha}; }

engine::SequenceHandle DOGradientColor(engine::TextMesh& target, const Gradient& gradient, float duration) {
  auto sequence = engine::tweens::MakeSequence();
  const auto& keys = gradient.colorKeys;
  float placed = 0.0f;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto& key = keys[i];
    if (i == 0 && key.time <= 0.0f) {
      target.SetColor(key.color);
      continue;
    }
    // For keys at 0, 0.25 and 1 with a duration of 2, the first is applied immediately, the second
    // tweens for 0.5 s and the last takes the remaining 1.5 s. A last key before time 1 is still
    // stretched to the full duration.
    float length = i + 1 == keys.size() ? duration - placed
                   : i == 0             ? key.time * duration
                                        : (key.time - keys[i - 1].time) * duration;
    // Keys out of time order would give a negative length, which no tween can run.
    length = std::max(length, 0.0f);
    auto tween = engine::tweens::To([&target] { return target.GetColor(); },
                                    [&target](glm::vec4 c) { target.SetColor(c); }, key.color, length);
    tween->SetEase(engine::Ease::Linear);
    sequence->Append(tween);
    placed += length;
  }
  sequence->SetTarget(&target);
  return sequence;
}

}  // namespace Game::Scripts::ColorExtensions
