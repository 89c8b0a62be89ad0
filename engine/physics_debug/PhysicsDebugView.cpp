/*
 * Registers a render-phase hook that draws the physics world's debug lines each frame. Each
 * segment is cut at the near plane, projected to pixels and widened into a quad. A missing world,
 * a missing camera, debug drawing switched off or an inactive Draw2D ends the frame's work early.
 */
#include "engine/physics_debug/PhysicsDebugView.h"

#include <glm/glm.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"

namespace engine {
namespace {

// The segment's part in front of the near plane, in screen pixels; false when none is.
bool ToScreen(const Camera& camera, glm::vec3 from, glm::vec3 to, glm::vec2& a, glm::vec2& b) {
  const float nearPlane = camera.NearClipPlane();
  glm::vec3 sa = camera.WorldToScreenPoint(from), sb = camera.WorldToScreenPoint(to);
  if (sa.z < nearPlane && sb.z < nearPlane) return false;
  // Exactly one end is behind the plane, so the depths differ and the division is defined. With
  // near 0.1 and depths -0.9 and 1.1, t is 0.5 and the midpoint replaces the hidden end. The cut
  // is made in world space because perspective screen positions are not linear in t.
  if (sa.z < nearPlane || sb.z < nearPlane) {
    // Depth along the camera's forward is linear along the segment.
    const float t = (nearPlane - sa.z) / (sb.z - sa.z);
    (sa.z < nearPlane ? sa : sb) = camera.WorldToScreenPoint(from + (to - from) * t);
  }
  a = glm::vec2(sa);
  b = glm::vec2(sb);
  return true;
}

void DrawSegment(glm::vec2 a, glm::vec2 b, const glm::vec3& color) {
  const glm::vec2 along = b - a;
  const float length = glm::length(along);
  // Also keeps the division by length below away from zero.
  if (length < 1e-3f) return;
  const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (PhysicsDebugView::LineWidth * 0.5f);
  const glm::vec2 corners[4] = {a - side, b - side, b + side, a + side};
  Draw2D::DrawQuad(corners, glm::vec4(color, 1.0f));
}

}  // namespace

PhysicsDebugView::PhysicsDebugView(Runtime& runtime) : _runtime(runtime) {
  // The hook captures this, so the destructor has to remove it before the object goes.
  _hook = runtime.AddFrameHook(FramePhase::Render, [this] { Draw(); });
}

PhysicsDebugView::~PhysicsDebugView() { _runtime.RemoveFrameHook(FramePhase::Render, _hook); }

void PhysicsDebugView::Draw() const {
  const PhysicsWorld* world = _runtime.FindService<PhysicsWorld>();
  if (world == nullptr || !world->IsDebugDrawEnabled() || !Draw2D::IsActive()) return;
  const Camera* camera = Camera::Main();
  if (camera == nullptr) return;
  glm::vec2 a, b;
  for (const PhysicsDebugLine& line : world->DebugLines())
    if (ToScreen(*camera, line.from, line.to, a, b)) DrawSegment(a, b, line.color);
}

}  // namespace engine
