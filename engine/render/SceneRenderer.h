#pragma once
// engine/render/SceneRenderer.h — draws a frame with GL: every enabled camera's view of the
// scene, then the Draw2D overlay, at Screen's resolution, scaled to the window when they differ.
//
// Needs a current GL 3.3 core context for its whole life (the window layer owns both). While a
// SceneRenderer exists, Draw2D records.
//
// Design decisions:
// - Meshes are drawn instanced: one draw call per mesh, texture and shading in a camera pass, so
//   hundreds of primitives stay cheap to submit.
// - Our world is left-handed like a phone engine's (+Z forward); the view flips Z into GL's
//   right-handed eye space, which mirrors the winding, so front faces are the clockwise ones.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/detail/FrameBuilder.h"
#include "engine/render/detail/FramePacket.h"

namespace engine {

namespace detail {
class GlProgram;
}

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // False when the shaders did not build (the reason is in Error()); the frame then stays black.
  bool IsReady() const { return _ready; }
  const std::string& Error() const { return _error; }

  // Draws the current scene and this frame's 2D draws into the window's back buffer.
  void RenderFrame(int windowWidth, int windowHeight);
  // The window's back buffer as RGBA rows from the bottom up, alpha forced opaque.
  static std::vector<unsigned char> ReadPixels(int width, int height);

  const detail::FramePacket& LastPacket() const { return _packet; }

 private:
  void BindTarget(int width, int height);
  void DrawPass(const detail::CameraPass& pass);
  void DrawSky(const detail::CameraPass& pass);
  void Draw2DOverlay(int width, int height);
  unsigned TextureOf(const Texture* texture) const;

  std::unique_ptr<detail::GlProgram> _meshProgram, _skyProgram, _uiProgram;
  detail::FrameBuilder _builder;
  detail::FramePacket _packet;
  unsigned _instanceBuffer = 0;
  unsigned _uiArray = 0, _uiBuffer = 0;
  unsigned _emptyArray = 0;
  unsigned _framebuffer = 0, _colorBuffer = 0, _depthBuffer = 0;
  int _targetWidth = 0, _targetHeight = 0;
  bool _ready = false;
  std::string _error;
};

}  // namespace engine
