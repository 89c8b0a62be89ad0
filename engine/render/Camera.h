#pragma once
// engine/render/Camera.h — a perspective camera: what the frame shows, and the maths between the
// screen and the world.
//
// The camera looks along its object's forward (+Z) with +Y up, like every object. Screen points are
// in Screen pixels with the origin at the bottom-left (the same pixels as pointer samples).
// Cameras render in ascending depth; each clears as its clearFlags say. The sky is the camera
// object's Skybox component if it has one, else RenderSettings::Skybox().
//
// JSON: { "type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000,
//         "clearFlags": "Skybox" | "SolidColor" | "Depth" | "Nothing", "backgroundColor": [r, g, b],
//         "depth": 0 }
// The main camera is the first enabled camera on an object tagged "MainCamera", else the first
// enabled camera.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  static Camera* Main();
  // Enabled cameras in the order they render.
  static std::vector<Camera*> AllCameras();

  float FieldOfView() const { return _fieldOfView; }  // vertical, degrees
  void SetFieldOfView(float degrees);
  float NearClipPlane() const { return _near; }
  float FarClipPlane() const { return _far; }
  void SetClipPlanes(float nearPlane, float farPlane);
  CameraClearFlags ClearFlags() const { return _clearFlags; }
  void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
  const glm::vec4& BackgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(const glm::vec4& color) { _backgroundColor = color; }
  float Depth() const { return _depth; }
  void SetDepth(float depth) { _depth = depth; }
  float Aspect() const;  // Screen width over height

  // From the camera's near plane through the screen point (pixels, origin bottom-left).
  Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
  Ray ScreenPointToRay(const glm::vec3& screenPoint) const { return ScreenPointToRay(glm::vec2(screenPoint)); }
  // x, y in screen pixels; z is the distance in front of the camera along its forward axis
  // (negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
  // The inverse: screen x, y and a distance z in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;

  // GL conventions: the view looks down -Z, clip space from -1 to 1.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  void ReadFields(FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float _fieldOfView = 60;
  float _near = 0.3f;
  float _far = 1000;
  CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
  glm::vec4 _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  float _depth = 0;
};

}  // namespace engine
