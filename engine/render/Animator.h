#pragma once
// engine/render/Animator.h — plays authored clips (AnimationClip.h) when game code fires a trigger
// by name, like the box's "Opening" or the hand's "Cut".
//
// SetTrigger(name) starts the clip whose trigger is that name from its beginning, at the
// animator's next Update; a trigger with no clip is logged as a warning and ignored. A clip that
// ends holds its last pose, or goes on to its "next" clip. The default clip plays whenever the
// animator is enabled. Time is scaled game time unless "useUnscaledTime" is set.
//
// JSON: { "type": "Animator", "controller": "Animations/Box" (a file with {"defaultClip", "clips"}),
//         "clips": [clip, ...] (added to the controller's), "defaultClip": "Idle",
//         "useUnscaledTime": false }
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/AnimationClip.h"

namespace engine {

class Animator : public Component {
 public:
  void SetTrigger(std::string_view trigger);
  // A trigger fired and not yet consumed by Update is forgotten.
  void ResetTrigger(std::string_view trigger);
  bool HasTrigger(std::string_view trigger) const;
  // Starts a clip by its name right away; false when there is none.
  bool Play(std::string_view clipName);

  const std::string& CurrentClip() const;  // empty when none plays or holds
  bool IsPlaying() const { return _current >= 0 && _playing; }
  float ClipTime() const { return _time; }

  void AddClip(AnimationClip clip);
  const std::vector<AnimationClip>& Clips() const { return _clips; }
  void SetDefaultClip(std::string name) { _defaultClip = std::move(name); }
  // Advances by dt seconds; Update() calls it with the frame's delta time.
  void Advance(float dt);

  void ReadFields(FieldReader& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  int FindClip(std::string_view name) const;
  void StartClip(int clip);
  void Apply();
  void ResolveTargets();

  std::vector<AnimationClip> _clips;
  std::vector<std::vector<Ref<GameObject>>> _targets;  // per clip, per track
  std::string _defaultClip;
  std::string _pendingTrigger;
  bool _hasPending = false;
  bool _useUnscaledTime = false;
  int _current = -1;
  float _time = 0;
  bool _playing = false;
};

}  // namespace engine
