/*
 * Keeps one list of enabled rigs per runtime and lets only the last of them move the main camera.
 * OnEnable appends, OnDisable removes, and LateUpdate checks Current before it calls Drive, so
 * when the top rig goes, the one below takes over from wherever the camera stands.
 */
#include "game/room/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Game::Scripts {

CameraRig* CameraRig::Stack::Top() {
  // Destroyed rigs are dropped first, so back() is a live one.
  std::erase_if(rigs, [](const engine::Ref<CameraRig>& rig) { return rig.Get() == nullptr; });
  return rigs.empty() ? nullptr : rigs.back().Get();
}

CameraRig* CameraRig::Current() {
  if (!engine::Runtime::Exists()) return nullptr;
  Stack* stack = engine::Runtime::Current().FindService<Stack>();
  return stack != nullptr ? stack->Top() : nullptr;
}

void CameraRig::SnapMainCamera() {
  if (CameraRig* rig = Current()) rig->Drive(1.0f);
}

void CameraRig::ReadFields(engine::FieldReader& fields) {
  fields.Field("blendSpeed", _blendSpeed);
  fields.Field("fieldOfView", _fieldOfView);
}

void CameraRig::OnEnable() {
  Stack& stack = engine::Runtime::Current().Service<Stack>();
  // Removing itself first avoids a duplicate and puts a re-enabled rig on top.
  std::erase_if(stack.rigs, [this](const engine::Ref<CameraRig>& rig) { return rig.Get() == this; });
  stack.rigs.emplace_back(this);
}

void CameraRig::OnDisable() {
  if (Stack* stack = engine::Runtime::Current().FindService<Stack>())
    std::erase_if(stack->rigs,
                  [this](const engine::Ref<CameraRig>& rig) { return rig.Get() == this || rig.Get() == nullptr; });
}

void CameraRig::LateUpdate() {
  if (Current() != this) return;
  const float dt = engine::Time::UnscaledDeltaTime();
  // The exponential makes easing independent of frame rate: speed 6 at 1/60 second covers about
  // 9.5% of the remaining distance.
  Drive(_blendSpeed <= 0.0f ? 1.0f : 1.0f - std::exp(-_blendSpeed * dt));
}

void CameraRig::Drive(float fraction) {
  engine::Camera* camera = engine::Camera::Main();
  // A camera on the rig's own object would only chase itself.
  if (camera == nullptr || &camera->GetGameObject() == &GetGameObject()) return;
  engine::Transform& view = camera->GetTransform();
  const engine::Transform& rig = GetTransform();
  view.SetPosition(glm::mix(view.Position(), rig.Position(), fraction));
  view.SetRotation(glm::slerp(view.Rotation(), rig.Rotation(), fraction));
  if (_fieldOfView > 0.0f)
    camera->SetFieldOfView(camera->FieldOfView() + (_fieldOfView - camera->FieldOfView()) * fraction);
}

}  // namespace Game::Scripts
