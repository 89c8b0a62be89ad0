/*
 * Plays one clip at a time on an object and its children. ReadFields gathers the clips, Awake
 * looks up the objects their tracks move, and OnEnable starts the default clip; from then on
 * Update advances the time and Apply writes the sampled poses into the transforms. _targets runs
 * parallel to _clips, by clip and then by track, so it must be rebuilt whenever clips are added
 * and before a pose is applied. Triggers wait in a single slot until the next Advance, while Play
 * acts at once.
 */
#include "engine/render/Animator.h"

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Clips and the default clip of a controller file or of the component's own fields.
bool ReadClips(const nlohmann::json& list, const std::string& where, std::vector<AnimationClip>& out,
               std::string* error) {
  // Appends to out, so lists from several sources add up. On failure the clips read before the bad
  // one stay in out.
  if (!list.is_array()) {
    if (error != nullptr) *error = where + ": expected an array of clips";
    return false;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    AnimationClip clip;
    if (!AnimationClip::FromJson(list[i], fmt::format("{}/{}", where, i), clip, error)) return false;
    out.push_back(std::move(clip));
  }
  return true;
}

// error must not be null here, unlike in ReadClips. A file without "clips" counts as an empty list
// and succeeds, and a "defaultClip" that isn't a string is ignored.
bool LoadController(const std::string& resourcePath, std::vector<AnimationClip>& clips, std::string& defaultClip,
                    std::string* error) {
  const std::string file = Assets::PathOf(resourcePath);
  std::ifstream in(file);
  if (!in) {
    *error = fmt::format("Animator controller '{}': file not found", file);
    return false;
  }
  // The false turns exceptions off: malformed JSON gives a discarded value, tested next.
  const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    *error = fmt::format("Animator controller '{}': not a JSON object", file);
    return false;
  }
  if (root.contains("defaultClip") && root["defaultClip"].is_string())
    defaultClip = root["defaultClip"].get<std::string>();
  return ReadClips(root.value("clips", nlohmann::json::array()), file + "#/clips", clips, error);
}

}  // namespace

void Animator::AddClip(AnimationClip clip) {
  _clips.push_back(std::move(clip));
  // Before Awake there is nothing to update, since Awake resolves all clips; afterwards the new
  // clip needs its row in _targets before it can play.
  if (IsAwake()) ResolveTargets();
}

// The first match wins, so a later clip with the same name can't be reached by name. -1 means
// none.
int Animator::FindClip(std::string_view name) const {
  for (std::size_t i = 0; i < _clips.size(); ++i)
    if (_clips[i].name == name) return static_cast<int>(i);
  return -1;
}

// Only notes the trigger; the clip starts in the next Advance. A second call before then replaces
// the first, while an unknown trigger leaves a waiting one in place.
void Animator::SetTrigger(std::string_view trigger) {
  if (!HasTrigger(trigger)) {
    log::Warning(fmt::format("Animator on '{}': no clip for the trigger \"{}\"", GetGameObject().Name(), trigger));
    return;
  }
  _pendingTrigger = std::string(trigger);
  _hasPending = true;
}

void Animator::ResetTrigger(std::string_view trigger) {
  if (_hasPending && _pendingTrigger == trigger) _hasPending = false;
}

bool Animator::HasTrigger(std::string_view trigger) const {
  for (const AnimationClip& clip : _clips)
    if (clip.trigger == trigger) return true;
  return false;
}

// Shows the first pose within the call. A trigger already waiting isn't cleared and takes over at
// the next Advance.
bool Animator::Play(std::string_view clipName) {
  const int clip = FindClip(clipName);
  if (clip < 0) return false;
  StartClip(clip);
  Apply();
  return true;
}

// A clip that has ended with nothing to follow is still reported, because _current stays set. The
// reference points into _clips, so don't hold it across AddClip.
const std::string& Animator::CurrentClip() const {
  static const std::string none;
  return _current >= 0 ? _clips[static_cast<std::size_t>(_current)].name : none;
}

void Animator::StartClip(int clip) {
  _current = clip;
  _time = 0;
  _playing = true;
}

void Animator::Advance(float dt) {
  if (_hasPending) {
    // Cleared before the search, so a trigger fires once. It restarts its clip from 0 even when
    // that clip is already playing.
    _hasPending = false;
    for (std::size_t i = 0; i < _clips.size(); ++i)
      if (_clips[i].trigger == _pendingTrigger) {
        StartClip(static_cast<int>(i));
        break;
      }
  }
  if (_current < 0 || !_playing) return;
  const AnimationClip& clip = _clips[static_cast<std::size_t>(_current)];
  // A negative step counts as 0, so time never runs backwards.
  _time += std::max(dt, 0.0f);
  if (_time >= clip.duration) {
    // Looping keeps the overshoot: with duration 0.5, time 0.48 and a step of 0.05, the clip goes
    // on at 0.03. A looping clip of zero length takes the other branch, as fmod by 0 gives NaN.
    if (clip.loop && clip.duration > 0) {
      _time = std::fmod(_time, clip.duration);
    } else {
      // Land exactly on the last pose before handing over, so nothing stops half-way.
      _time = clip.duration;
      Apply();
      // Cleared first so that StartClip alone can set it again. If a next clip starts, control
      // falls through to the last Apply, which shows its pose at 0; the overshoot is dropped.
      _playing = false;
      if (!clip.next.empty()) {
        const int next = FindClip(clip.next);
        if (next >= 0) StartClip(next);
        else
          log::Warning(fmt::format("Animator on '{}': clip \"{}\" goes on to \"{}\", which does not exist",
                                   GetGameObject().Name(), clip.name, clip.next));
      }
      if (!_playing) return;
    }
  }
  Apply();
}

void Animator::Apply() {
  if (_current < 0) return;
  const auto index = static_cast<std::size_t>(_current);
  const AnimationClip& clip = _clips[index];
  for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
    GameObject* target = _targets[index][t].Get();
    // A track without a target is skipped and the others still move. Tracks apply in order, so the
    // later of two on the same property wins.
    if (target == nullptr) continue;
    const AnimationTrack& track = clip.tracks[t];
    const glm::vec3 value = track.Sample(_time);
    Transform& transform = target->GetTransform();
    if (track.property == AnimatedProperty::Position) transform.SetLocalPosition(value);
    else if (track.property == AnimatedProperty::Rotation) transform.SetLocalRotation(QuatFromEuler(value));
    else transform.SetLocalScale(value);
  }
}

// Rebuilds the whole table. Paths are looked up here and not in Apply, so children added or
// renamed later aren't noticed until the next call.
void Animator::ResolveTargets() {
  _targets.assign(_clips.size(), {});
  for (std::size_t c = 0; c < _clips.size(); ++c) {
    for (const AnimationTrack& track : _clips[c].tracks) {
      GameObject* target = track.path.empty() ? &GetGameObject() : GetGameObject().Find(track.path);
      if (target == nullptr)
        log::Warning(fmt::format("Animator on '{}': clip \"{}\" animates \"{}\", which is not below it",
                                 GetGameObject().Name(), _clips[c].name, track.path));
      // Null targets are stored too, to keep the index in step with clip.tracks.
      _targets[c].emplace_back(target);
    }
  }
}

void Animator::Awake() { ResolveTargets(); }

// Drops a trigger left from before the object was disabled. Without a default clip, the current
// clip and its time are kept and play on from there.
void Animator::OnEnable() {
  _hasPending = false;
  const int clip = _defaultClip.empty() ? -1 : FindClip(_defaultClip);
  if (clip >= 0) {
    StartClip(clip);
    Apply();
  }
}

void Animator::Update() { Advance(_useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void Animator::ReadFields(FieldReader& fields) {
  std::string controller, error;
  fields.Field("controller", controller);
  if (!controller.empty() && !LoadController(controller, _clips, _defaultClip, &error))
    fields.Fail("controller", error);
  // Inline clips follow the controller's, so on a shared name or trigger the controller's clip is
  // found first.
  if (const nlohmann::json* clips = fields.Raw("clips")) {
    if (!ReadClips(*clips, fields.File() + "#clips", _clips, &error)) fields.Fail("clips", error);
  }
  fields.Field("defaultClip", _defaultClip);
  fields.Field("useUnscaledTime", _useUnscaledTime);
  // Checked last, when both sources of clips and both places for the default name have been read.
  if (!_defaultClip.empty() && FindClip(_defaultClip) < 0) fields.Fail("defaultClip", "no clip has that name");
}

}  // namespace engine
