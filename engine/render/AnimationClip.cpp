/*
 * Turns clip JSON into tracks of timed keys and computes a track's value at a given time. Parsing
 * is strict: an unknown field or a wrong type stops it with a message that names the place in the
 * file. It also establishes what sampling and the default duration rely on, namely that a parsed
 * track has at least one key and its keys are in time order. Tracks built in code must keep the
 * same order.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Returns false so that callers can report and leave in one statement; error may be null when
// nobody wants the text.
bool Fail(std::string* error, const std::string& where, const std::string& message) {
  if (error != nullptr) *error = fmt::format("{}: {}", where, message);
  return false;
}

// Accepts exactly four numbers. The types are checked before get, which would throw on a string or
// null.
bool ReadKey(const nlohmann::json& value, AnimationKey& key) {
  if (!value.is_array() || value.size() != 4) return false;
  for (const auto& n : value)
    if (!n.is_number()) return false;
  key.time = value[0].get<float>();
  key.value = {value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
  return key.time >= 0;
}

bool ReadTrack(const nlohmann::json& value, const std::string& where, AnimationTrack& track, std::string* error) {
  if (!value.is_object()) return Fail(error, where, "expected a track object");
  // Unknown names are refused, so a misspelt "smoth" is reported instead of leaving the track
  // linear.
  for (const auto& [key, unused] : value.items())
    if (key != "path" && key != "property" && key != "keys" && key != "smooth")
      return Fail(error, where + "/" + key, "unknown field");
  if (value.contains("path")) {
    if (!value["path"].is_string()) return Fail(error, where + "/path", "expected a string");
    track.path = value["path"].get<std::string>();
  }
  const std::string property = value.value("property", std::string());
  if (property == "position") track.property = AnimatedProperty::Position;
  else if (property == "rotation") track.property = AnimatedProperty::Rotation;
  else if (property == "scale") track.property = AnimatedProperty::Scale;
  else return Fail(error, where + "/property", "expected \"position\", \"rotation\" or \"scale\"");
  if (value.contains("smooth")) {
    if (!value["smooth"].is_boolean()) return Fail(error, where + "/smooth", "expected true or false");
    track.smooth = value["smooth"].get<bool>();
  }
  const auto keys = value.find("keys");
  if (keys == value.end() || !keys->is_array() || keys->empty())
    return Fail(error, where + "/keys", "expected a non-empty array of [time, x, y, z]");
  for (std::size_t i = 0; i < keys->size(); ++i) {
    AnimationKey key;
    if (!ReadKey((*keys)[i], key))
      return Fail(error, fmt::format("{}/keys/{}", where, i), "expected [time, x, y, z] with time >= 0");
    // Equal times are allowed and make a jump: with keys at 1 s holding A and then B, values
    // approach A before 1 s and start from B at 1 s when more keys follow.
    if (!track.keys.empty() && key.time < track.keys.back().time)
      return Fail(error, fmt::format("{}/keys/{}", where, i), "keys must be in time order");
    track.keys.push_back(key);
  }
  return true;
}

}  // namespace

glm::vec3 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return glm::vec3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key strictly later than time. The two early returns guarantee that it exists
  // and has a key before it, so next - 1 is valid.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& k) { return t < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  const float span = b.time - a.time;
  float u = span > 0 ? (time - a.time) / span : 1.0f;
  // Smoothstep: slow at both ends, with 0 and 1 unchanged. For keys 0 at 0 s and -110 at 0.5 s,
  // time 0.125 gives u = 0.25 and -27.5 when linear; smooth turns u into 0.15625 and the value
  // into about -17.2.
  if (smooth) u = u * u * (3 - 2 * u);
  return glm::mix(a.value, b.value, u);
}

// Parses into a local clip and moves it to out only at the end, so a malformed clip leaves out as
// it was.
bool AnimationClip::FromJson(const nlohmann::json& value, const std::string& where, AnimationClip& out,
                             std::string* error) {
  if (!value.is_object()) return Fail(error, where, "expected a clip object");
  AnimationClip clip;
  for (const auto& [key, field] : value.items()) {
    const std::string at = where + "/" + key;
    if (key == "name" || key == "trigger" || key == "next") {
      if (!field.is_string()) return Fail(error, at, "expected a string");
      (key == "name" ? clip.name : key == "trigger" ? clip.trigger : clip.next) = field.get<std::string>();
    } else if (key == "duration") {
      if (!field.is_number() || field.get<float>() < 0) return Fail(error, at, "expected a number of seconds");
      clip.duration = field.get<float>();
    } else if (key == "loop") {
      if (!field.is_boolean()) return Fail(error, at, "expected true or false");
      clip.loop = field.get<bool>();
    } else if (key == "tracks") {
      if (!field.is_array()) return Fail(error, at, "expected an array of tracks");
      for (std::size_t i = 0; i < field.size(); ++i) {
        AnimationTrack track;
        if (!ReadTrack(field[i], fmt::format("{}/{}", at, i), track, error)) return false;
        clip.tracks.push_back(std::move(track));
      }
    } else {
      return Fail(error, at, "unknown field");
    }
  }
  // A missing name and an empty one are the same error here. The check comes before the trigger
  // takes the name as its default, so a parsed clip has a trigger too.
  if (clip.name.empty()) return Fail(error, where + "/name", "a clip needs a name");
  if (clip.trigger.empty()) clip.trigger = clip.name;
  // Tests for the field, not for zero, so a written "duration": 0 stays 0. Otherwise the latest
  // key of the tracks decides: last keys at 0.5 and 0.8 give 0.8. keys.back() is valid because
  // ReadTrack refuses empty tracks.
  if (!value.contains("duration"))
    for (const AnimationTrack& t : clip.tracks) clip.duration = std::max(clip.duration, t.keys.back().time);
  out = std::move(clip);
  return true;
}

}  // namespace engine
