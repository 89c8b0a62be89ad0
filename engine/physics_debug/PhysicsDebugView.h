#pragma once
// engine/physics_debug/PhysicsDebugView.h — draws the physics world's debug lines (collider
// outlines, contact points) over the scene, through the main camera, in every frame in which
// PhysicsWorld::IsDebugDrawEnabled() holds.
//
//     runtime.Service<engine::PhysicsDebugView>();           // once, at start-up
//     runtime.Service<engine::PhysicsWorld>().SetDebugDrawEnabled(true);  // the console's switch
//
// Design decisions:
// - The lines are drawn as thin screen-space quads in the frame's 2D overlay, on top of the scene
//   and without depth, so an outline inside a box still shows: this view is for finding out where
//   colliders are, not for looking good.
// - Segments are cut at the camera's near plane; what lies behind the camera is not drawn.
// - It reads the lines of the last physics step and makes no world of its own: with no collider
//   in the run it draws nothing and costs one lookup a frame.
#include "engine/core/Event.h"

namespace engine {

class Runtime;

class PhysicsDebugView {
 public:
  explicit PhysicsDebugView(Runtime& runtime);
  ~PhysicsDebugView();
  PhysicsDebugView(const PhysicsDebugView&) = delete;
  PhysicsDebugView& operator=(const PhysicsDebugView&) = delete;

  static constexpr float LineWidth = 1.5f;  // pixels

 private:
  void Draw() const;

  Runtime& _runtime;
  HandlerId _hook = 0;
};

}  // namespace engine
