#pragma once
// engine/render/AnimationClip.h — a short authored motion: keyed local position, rotation (Euler
// degrees) and scale of an object or of its children, over a few seconds.
//
// Plain data read from JSON, sampled by the Animator. Keys are [time, x, y, z]; values between
// keys are interpolated linearly, or with an ease in and out when "smooth" is set. Before the
// first key a track holds the first value, after the last key the last one. Rotations are
// interpolated as Euler angles, so a key of 360 spins a full turn.
//
//   { "name": "Opening", "trigger": "Opening" (default: the name), "duration": 0.5 (default: the
//     last key), "loop": false, "next": "Idle" (played when a non-looping clip ends),
//     "tracks": [ { "path": "Lid" (a child path; empty: the animator's object),
//                   "property": "position" | "rotation" | "scale",
//                   "keys": [[0, 0, 0, 0], [0.5, -110, 0, 0]], "smooth": false } ] }
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class AnimatedProperty { Position, Rotation, Scale };

struct AnimationKey {
  float time = 0;
  glm::vec3 value{0.0f};
};

struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<AnimationKey> keys;  // ascending time, at least one
  bool smooth = false;

  glm::vec3 Sample(float time) const;
};

struct AnimationClip {
  std::string name;
  std::string trigger;
  std::string next;
  float duration = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  // where names the file and JSON pointer for messages; false with *error on a malformed clip.
  static bool FromJson(const nlohmann::json& value, const std::string& where, AnimationClip& out, std::string* error);
};

}  // namespace engine
