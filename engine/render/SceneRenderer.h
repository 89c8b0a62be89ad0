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
// - Software rasterisers (Mesa's, which tests and screenshots use) compile a shader variant for
//   each pipeline state and kind of texture the first time a draw needs it, which froze the frame
//   a level first appeared in. Warm() draws every such combination once, so the caller can pay
//   for this while nothing moves on screen.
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
struct Draw2DList;
}  // namespace detail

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
  // Draws, into the frame's own target, every pipeline state and kind of texture (a power of two
  // wide or not, high or not) that frames use, then clears it again. Changes nothing later frames
  // show; costs what the driver needs to compile them (nothing once they are compiled).
  void Warm(int windowWidth, int windowHeight);
  // The window's back buffer as RGBA rows from the bottom up, alpha forced opaque.
  static std::vector<unsigned char> ReadPixels(int width, int height);

  const detail::FramePacket& LastPacket() const { return _packet; }

 private:
  // Binds and clears what this frame draws into; true when that is the offscreen target that is
  // scaled to the window afterwards.
  bool BeginTarget(int windowWidth, int windowHeight);
  void EndTarget(bool scaled, int windowWidth, int windowHeight);
  void BindTarget(int width, int height);
  void UploadInstances(const std::vector<detail::Instance>& instances);
  void DrawPass(const detail::CameraPass& pass);
  void DrawSky(const detail::CameraPass& pass);
  void Draw2DOverlay(int width, int height);
  void DrawList2D(const detail::Draw2DList& list, int width, int height);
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
