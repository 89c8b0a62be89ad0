/*
 * Keeps enabled cameras in a shared set and converts points between screen pixels and world space.
 * OnEnable() and OnDisable() maintain the set that Main() and AllCameras() read, so a disabled
 * camera is found by neither. The conversions build on ViewMatrix(), which follows the object's
 * transform, and on the current Screen size, so a result holds only until the camera moves or the
 * screen is resized.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/detail/ActiveSet.h"
#include "engine/render/detail/JsonColor.h"

namespace engine {
namespace {

using Cameras = detail::ActiveSet<Camera>;

// At least 1 by 1, so Aspect() and the pixel conversions never divide by zero.
glm::vec2 ScreenSize() {
  return {static_cast<float>(std::max(1, Screen::Width())), static_cast<float>(std::max(1, Screen::Height()))};
}

CameraClearFlags ParseClearFlags(FieldReader& fields) {
  std::string text = "Skybox";
  fields.Field("clearFlags", text);
  if (text == "Skybox") return CameraClearFlags::Skybox;
  if (text == "SolidColor") return CameraClearFlags::SolidColor;
  if (text == "Depth") return CameraClearFlags::Depth;
  if (text == "Nothing") return CameraClearFlags::Nothing;
  fields.Fail("clearFlags", "expected \"Skybox\", \"SolidColor\", \"Depth\" or \"Nothing\"");
}

}  // namespace

Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* camera : Cameras::Items()) {
    if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
    if (first == nullptr) first = camera;
  }
  return first;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> cameras = Cameras::Items();
  // Sorts a copy, as Main() depends on the set's own order; cameras of equal depth keep that
  // order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->_depth < b->_depth; });
  return cameras;
}

void Camera::SetFieldOfView(float degrees) { _fieldOfView = std::clamp(degrees, 1e-3f, 179.0f); }

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  _near = std::max(nearPlane, 1e-4f);
  // The projection divides by far minus near, so far is kept beyond near: planes 0.3 and 0.1
  // become 0.3 and about 0.3003.
  _far = std::max(farPlane, _near * 1.001f);
}

float Camera::Aspect() const {
  const glm::vec2 size = ScreenSize();
  return size.x / size.y;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetGameObject().GetTransform();
  // The object's scale is left out, so it cannot stretch the view.
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  // Our objects look along +Z; GL's eye space looks along -Z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(_fieldOfView), Aspect(), _near, _far);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
  const glm::vec2 ndc = screenPoint / ScreenSize() * 2.0f - 1.0f;
  const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
  // Clip depth -1 is the near plane and 1 the far plane. Both points need the divide by w before
  // their difference is a world direction. On a screen 800 pixels wide, x = 600 gives ndc 0.5.
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1, 1);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return Ray{glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
  const glm::vec4 eye = ViewMatrix() * glm::vec4(worldPoint, 1);
  const glm::vec4 clip = ProjectionMatrix() * eye;
  // In the camera's own plane w is 0 and would divide by zero. Behind the camera w stays negative,
  // which mirrors x and y, so callers must look at the sign of z.
  const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  return {(ndc + 1.0f) * 0.5f * ScreenSize(), -eye.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
  const glm::vec2 ndc = glm::vec2(screenPoint) / ScreenSize() * 2.0f - 1.0f;
  // Back from clip space at the eye depth given: clip.w = distance, clip.xy = ndc * w.
  const glm::mat4 projection = ProjectionMatrix();
  const float distance = screenPoint.z;
  // The projection scales x and y by its diagonal, and dividing by it undoes that. At distance 0
  // every screen point gives the camera's position.
  const glm::vec3 eye(ndc.x * distance / projection[0][0], ndc.y * distance / projection[1][1], -distance);
  return glm::vec3(glm::inverse(ViewMatrix()) * glm::vec4(eye, 1));
}

void Camera::ReadFields(FieldReader& fields) {
  float fov = _fieldOfView, nearPlane = _near, farPlane = _far;
  fields.Field("fieldOfView", fov);
  fields.Field("nearClipPlane", nearPlane);
  fields.Field("farClipPlane", farPlane);
  // Through the setters, so loaded values get the same limits as values set from code.
  SetFieldOfView(fov);
  SetClipPlanes(nearPlane, farPlane);
  _clearFlags = ParseClearFlags(fields);
  detail::ReadColorField(fields, "backgroundColor", _backgroundColor);
  fields.Field("depth", _depth);
}

void Camera::OnEnable() { Cameras::Add(this); }
void Camera::OnDisable() { Cameras::Remove(this); }

}  // namespace engine
