#pragma once
// game/room/CameraRig.h — a place the main camera looks from: the first-person view of the hands
// and the close-up used while cutting are rigs, switched on and off by the hand.
//
// The most recently enabled rig owns the main camera's pose: every LateUpdate it eases the camera
// toward its own position and rotation (blendSpeed per second; 0 snaps), so switching a rig on
// or off glides the view between them. The main camera stays the one camera taps are cast from.
//
// JSON: { "type": "CameraRig", "blendSpeed": 6, "fieldOfView": 60 (optional; 0 keeps the camera's) }
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Runtime;
}

namespace Game::Scripts {

class CameraRig : public engine::Component {
 public:
  // The rigs of this run, oldest enabled first.
  struct Stack {
    std::vector<engine::Ref<CameraRig>> rigs;
    CameraRig* Top();
  };

  static CameraRig* Current();
  // Moves the main camera all the way to the current rig's pose at once.
  static void SnapMainCamera();

  float BlendSpeed() const { return _blendSpeed; }
  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Drive(float fraction);

  float _blendSpeed = 6.0f;
  float _fieldOfView = 0.0f;
};

}  // namespace Game::Scripts
