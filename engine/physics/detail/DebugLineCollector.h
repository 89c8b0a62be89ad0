#pragma once
// engine/physics/detail/DebugLineCollector.h — Bullet's debug drawer, recording lines instead of
// drawing them, so whoever renders the scene can draw them over it.
#include <vector>

#include <LinearMath/btIDebugDraw.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine::detail {

class DebugLineCollector final : public btIDebugDraw {
 public:
  DebugLineCollector();
  std::vector<PhysicsDebugLine>& Lines() { return _lines; }

  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
  void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance, int lifeTime,
                        const btVector3& color) override;
  void reportErrorWarning(const char* warning) override;
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { _mode = mode; }
  int getDebugMode() const override { return _mode; }
  DefaultColors getDefaultColors() const override { return _colors; }

 private:
  std::vector<PhysicsDebugLine> _lines;
  DefaultColors _colors;
  int _mode;
};

}  // namespace engine::detail
