/*
 * Turns Bullet's debug-draw callbacks into coloured line segments gathered in one vector. A
 * contact point becomes three segments that go through the same drawLine as every other line.
 * Nothing here empties the vector, so segments pile up until whoever holds Lines() clears it.
 */
#include "engine/physics/detail/DebugLineCollector.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine::detail {

// These are flag bits: a later setDebugMode call replaces the whole mask, so it must repeat the
// bits it wants to keep.
DebugLineCollector::DebugLineCollector() : _mode(DBG_DrawWireframe | DBG_DrawContactPoints) {
  _colors.m_activeObject = btVector3(0.2f, 1.0f, 0.2f);
  _colors.m_deactivatedObject = btVector3(0.55f, 0.55f, 0.55f);
  _colors.m_wantsDeactivationObject = btVector3(0.2f, 0.8f, 0.8f);
  _colors.m_disabledDeactivationObject = btVector3(0.3f, 0.6f, 1.0f);  // kinematic bodies
  _colors.m_contactPoint = btVector3(1.0f, 0.15f, 0.15f);
}

void DebugLineCollector::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
  _lines.push_back(PhysicsDebugLine{ToGlm(from), ToGlm(to), ToGlm(color)});
}

void DebugLineCollector::drawContactPoint(const btVector3& point, const btVector3& normal, btScalar /*distance*/,
                                          int /*lifeTime*/, const btVector3& color) {
  // A short spike along the normal, with a small cross at its foot so a point seen end-on shows.
  constexpr float spike = 0.08f, cross = 0.03f;
  drawLine(point, point + normal * spike, color);
  // The cross lies along world x and z whatever the normal is, so on a level floor it is flat on
  // the surface.
  drawLine(point - btVector3(cross, 0, 0), point + btVector3(cross, 0, 0), color);
  drawLine(point - btVector3(0, 0, cross), point + btVector3(0, 0, cross), color);
}

void DebugLineCollector::reportErrorWarning(const char* warning) { log::Warning(fmt::format("Bullet: {}", warning)); }

}  // namespace engine::detail
