/*
 * Draws a frame with OpenGL: the builder fills a packet, its instances go into one shared buffer,
 * each camera pass draws sky and mesh batches from it, and the recorded 2D list goes on top. When
 * the screen size differs from the window's, all of this lands in an offscreen framebuffer that is
 * stretched onto the window at the end. GL state carries over between steps, so each step sets
 * what it depends on and restores the depth mask and scissor test that later clears obey. A failed
 * shader build leaves the object inert.
 */
#include "engine/render/SceneRenderer.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/Draw2DList.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/detail/GlProgram.h"

namespace engine {
namespace {

// Locations 3 to 8 are per-instance and must match the attribute pointers set in DrawPass().
// a_uvRect holds offset then scale: with (0.25, 0, 0.5, 1), a u of 1 becomes 0.25 + 1 * 0.5 =
// 0.75.
constexpr const char* kMeshVertex = R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
layout(location = 8) in vec4 a_uvRect;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  // The cofactor matrix is the inverse transpose up to a positive factor for a non-mirrored
  // model, which normalising removes; it costs three cross products instead of an inverse.
  vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
  mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
  v_normal = cofactor * a_normal * sign(dot(c0, cross(c1, c2)));
  v_uv = a_uvRect.xy + a_uv * a_uvRect.zw;
  v_color = a_color;
  gl_Position = u_viewProjection * model * vec4(a_position, 1.0);
})";

// u_lightDirection points the way the light travels, hence the minus sign. Back faces flip their
// normal so two-sided meshes are lit on both sides. Ambient 0.42 plus a light of 1 at 60° to the
// normal gives 0.42 + 0.5 = 0.92; alpha is left unlit.
constexpr const char* kMeshFragment = R"(in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_lit;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec4 o_color;
void main() {
  vec4 c = v_color * texture(u_texture, v_uv);
  if (u_lit != 0) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    c.rgb *= u_ambient + u_lightColor * max(dot(n, -u_lightDirection), 0.0);
  }
  o_color = c;
})";

// One triangle that covers the screen; the fragment finds its view direction.
constexpr const char* kSkyVertex = R"(out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
})";

// Unprojects the pixel onto the near and far planes and subtracts, so the direction needs no
// camera position and also holds for orthographic views. The exponent shapes the gradient: a
// height of 0.25 with exponent 0.5 gives 0.5, halfway from horizon to top.
constexpr const char* kSkyFragment = R"(in vec2 v_ndc;
uniform mat4 u_inverseViewProjection;
uniform vec4 u_top;
uniform vec4 u_horizon;
uniform vec4 u_bottom;
uniform float u_exponent;
out vec4 o_color;
void main() {
  vec4 n = u_inverseViewProjection * vec4(v_ndc, -1.0, 1.0);
  vec4 f = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
  vec3 d = normalize(f.xyz / f.w - n.xyz / n.w);
  float h = d.y;
  float e = max(u_exponent, 0.001);
  o_color = h >= 0.0 ? mix(u_horizon, u_top, pow(h, e)) : mix(u_horizon, u_bottom, pow(-h, e));
  o_color.a = 1.0;
})";

// Maps pixels to clip space with y up, so nothing is flipped: on a screen 200 wide, x = 50 becomes
// 0.25 * 2 - 1 = -0.5.
constexpr const char* kUiVertex = R"(layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
})";

constexpr const char* kUiFragment = R"(in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_uv); })";

// With a buffer bound, GL reads the pointer argument as a byte offset into it.
void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

// Separate alpha factors matter: alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1, while the
// colour factors would leave 0.5 * 0.5 + 0.5 = 0.75.
void Blending(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    // Colour blends over; alpha accumulates, so the frame's alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

}  // namespace

SceneRenderer::SceneRenderer()
    : _meshProgram(std::make_unique<detail::GlProgram>()),
      _skyProgram(std::make_unique<detail::GlProgram>()),
      _uiProgram(std::make_unique<detail::GlProgram>()) {
  // The chain stops at the first failure, so _error describes that program. No buffers or arrays
  // exist yet at that point, which is why the destructor skips its deletes when _ready is false.
  _ready = _meshProgram->Build("mesh", kMeshVertex, kMeshFragment, &_error) &&
           _skyProgram->Build("sky", kSkyVertex, kSkyFragment, &_error) &&
           _uiProgram->Build("2D", kUiVertex, kUiFragment, &_error);
  if (!_ready) {
    log::Error(_error);
    return;
  }
  glGenBuffers(1, &_instanceBuffer);
  // A core profile refuses to draw without a bound vertex array, even for the sky, which has no
  // attributes.
  glGenVertexArrays(1, &_emptyArray);
  glGenVertexArrays(1, &_uiArray);
  glGenBuffers(1, &_uiBuffer);
  glBindVertexArray(_uiArray);
  // glVertexAttribPointer stores the currently bound buffer in the vertex array, so this bind must
  // come before the pointers below. DrawList2D() then needs no attribute setup of its own.
  glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(detail::Vertex2D));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(detail::Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(detail::Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(detail::Vertex2D, color)));
  glBindVertexArray(0);
  detail::SetDraw2DRecording(true);
}

SceneRenderer::~SceneRenderer() {
  detail::SetDraw2DRecording(false);
  if (!_ready) return;
  glDeleteBuffers(1, &_instanceBuffer);
  glDeleteVertexArrays(1, &_emptyArray);
  glDeleteVertexArrays(1, &_uiArray);
  glDeleteBuffers(1, &_uiBuffer);
  if (_framebuffer != 0) {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_colorBuffer);
    glDeleteRenderbuffers(1, &_depthBuffer);
  }
}

// A null texture becomes plain white, so the shaders can sample unconditionally and the colour
// comes through unchanged.
unsigned SceneRenderer::TextureOf(const Texture* texture) const {
  return texture != nullptr ? texture->GlHandle() : Texture::White()->GlHandle();
}

void SceneRenderer::BindTarget(int width, int height) {
  // The storage is reused while the size holds. On a change the same three handles get new
  // storage, and both paths leave the framebuffer bound for the caller.
  if (width == _targetWidth && height == _targetHeight && _framebuffer != 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    return;
  }
  if (_framebuffer == 0) {
    glGenFramebuffers(1, &_framebuffer);
    glGenRenderbuffers(1, &_colorBuffer);
    glGenRenderbuffers(1, &_depthBuffer);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
  _targetWidth = width;
  _targetHeight = height;
}

// Returns whether drawing goes offscreen, which EndTarget() needs to know. A 1280x720 screen in a
// 1920x1080 window gives true; equal sizes draw straight into the window.
bool SceneRenderer::BeginTarget(int windowWidth, int windowHeight) {
  const int width = Screen::Width(), height = Screen::Height();
  const bool scaled = width != windowWidth || height != windowHeight;
  if (scaled) BindTarget(width, height);
  else glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box and the depth mask, so both are reset before clearing.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return scaled;
}

void SceneRenderer::EndTarget(bool scaled, int windowWidth, int windowHeight) {
  if (!scaled) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Linear filtering is allowed here because just colour is copied; GL rejects it for depth or
  // stencil.
  glBlitFramebuffer(0, 0, Screen::Width(), Screen::Height(), 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::UploadInstances(const std::vector<detail::Instance>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  // Replacing the whole store each frame lets the driver hand out fresh memory instead of waiting
  // for draws that still read the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(detail::Instance)),
               instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
}

void SceneRenderer::RenderFrame(int windowWidth, int windowHeight) {
  const bool scaled = BeginTarget(windowWidth, windowHeight);
  if (!_ready) return;
  _builder.Build(_packet);
  // Batches refer to instances by index into this one buffer, so it must be filled before any pass
  // draws.
  UploadInstances(_packet.instances);
  for (const detail::CameraPass& pass : _packet.passes) DrawPass(pass);
  // Drawn before EndTarget(), so the 2D layer is scaled together with the scene.
  Draw2DOverlay(Screen::Width(), Screen::Height());
  EndTarget(scaled, windowWidth, windowHeight);
}

namespace {

// One white texture of each kind the samplers tell apart: each side a power of two or not.
std::vector<std::shared_ptr<Texture>> TextureKinds() {
  std::vector<std::shared_ptr<Texture>> kinds;
  for (const glm::ivec2 size : {glm::ivec2(2, 2), glm::ivec2(3, 2), glm::ivec2(2, 3), glm::ivec2(3, 3)})
    kinds.push_back(Texture::FromPixels(
        size.x, size.y, std::vector<std::uint8_t>(static_cast<std::size_t>(size.x * size.y) * 4, 255), "warm-up"));
  return kinds;
}

}  // namespace

// Drivers often put off shader and state work until the first draw that needs it, so this draws
// the combinations once and wipes the result. The mesh part makes 2 * 2 * 4 = 16 batches and the
// 2D part 2 * 4 = 8 triangles. Lit and unlit share one program and differ by a uniform, so they
// add no factor.
void SceneRenderer::Warm(int windowWidth, int windowHeight) {
  const bool scaled = BeginTarget(windowWidth, windowHeight);
  if (!_ready) return;
  // Batches hold raw pointers, so these textures and the quad must outlive both draws below.
  const std::vector<std::shared_ptr<Texture>> textures = TextureKinds();
  const std::shared_ptr<Mesh> quad = Mesh::Primitive("Quad");
  detail::CameraPass pass;  // the sky, then a quad for each mesh state and texture kind
  pass.hasSky = true;
  for (const bool transparent : {false, true})
    for (const bool twoSided : {false, true})
      for (const auto& texture : textures)
        pass.batches.push_back({quad.get(), texture.get(), ShaderKind::Unlit, transparent, twoSided, 0, 1});
  // One default instance is enough: every batch above has first 0 and count 1.
  UploadInstances({detail::Instance{}});
  DrawPass(pass);
  detail::Draw2DList list;  // a triangle for each texture kind, clipped and not
  for (const bool clipped : {false, true})
    for (const auto& texture : textures) {
      // The start index is read before the three corners are added, so the batches begin at 0, 3,
      // 6 and so on up to 21.
      list.batches.push_back({texture.get(), clipped, {0, 0, 1, 1}, static_cast<unsigned>(list.vertices.size()), 3});
      for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1)})
        list.vertices.push_back({corner, corner, glm::vec4(1.0f)});
    }
  DrawList2D(list, Screen::Width(), Screen::Height());
  // DrawList2D() has turned depth writes on and the scissor off again, so this clear reaches the
  // whole target.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (scaled) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The last mesh batch of the previous frame may have left face culling on; the sky's triangle must
// not depend on whoever drew in between (the UI does not draw every frame).
void SceneRenderer::DrawSky(const detail::CameraPass& pass) {
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  Blending(false);
  glUseProgram(_skyProgram->Handle());
  const glm::mat4 inverse = glm::inverse(pass.projection * pass.view);
  glUniformMatrix4fv(_skyProgram->Uniform("u_inverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform4fv(_skyProgram->Uniform("u_top"), 1, glm::value_ptr(pass.sky.top));
  glUniform4fv(_skyProgram->Uniform("u_horizon"), 1, glm::value_ptr(pass.sky.horizon));
  glUniform4fv(_skyProgram->Uniform("u_bottom"), 1, glm::value_ptr(pass.sky.bottom));
  glUniform1f(_skyProgram->Uniform("u_exponent"), pass.sky.exponent);
  glBindVertexArray(_emptyArray);
  // Positions come from gl_VertexID: 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), a triangle whose
  // overhang is clipped away.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// Runs once per camera, in packet order, over what earlier cameras drew. The clear flags decide
// how much of that survives: Depth keeps the picture but lets this camera draw in front of it, and
// Skybox without a sky falls back to the background colour.
void SceneRenderer::DrawPass(const detail::CameraPass& pass) {
  switch (pass.clear) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
      glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      if (pass.clear == CameraClearFlags::Skybox && pass.hasSky) DrawSky(pass);
      break;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Clockwise triangles are the front here, the reverse of GL's default. Both culling and the
  // shader's gl_FrontFacing test depend on it.
  glFrontFace(GL_CW);
  glUseProgram(_meshProgram->Handle());
  const glm::mat4 viewProjection = pass.projection * pass.view;
  glUniformMatrix4fv(_meshProgram->Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(_meshProgram->Uniform("u_lightDirection"), 1, glm::value_ptr(_packet.lightDirection));
  // Without a light the colour is black, which leaves lit surfaces with ambient alone.
  const glm::vec3 lightColor = _packet.hasLight ? _packet.lightColor : glm::vec3(0.0f);
  glUniform3fv(_meshProgram->Uniform("u_lightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(_meshProgram->Uniform("u_ambient"), 1, glm::value_ptr(_packet.ambient));
  glUniform1i(_meshProgram->Uniform("u_texture"), 0);
  const int litLocation = _meshProgram->Uniform("u_lit");
  glActiveTexture(GL_TEXTURE0);

  for (const detail::DrawBatch& batch : pass.batches) {
    if (batch.twoSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    Blending(batch.transparent);
    // Transparent surfaces are still tested against depth but do not write it, so they cannot hide
    // something drawn after them.
    glDepthMask(batch.transparent ? GL_FALSE : GL_TRUE);
    glUniform1i(litLocation, batch.shader == ShaderKind::Lit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, TextureOf(batch.texture));
    glBindVertexArray(batch.mesh->GlVertexArray(_instanceBuffer));
    // Binding a vertex array does not bring back the array buffer, and the pointers below take
    // whichever one is bound.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // The batch's first instance is reached by shifting the attribute pointers rather than by a
    // base-instance draw. The pointers stay stored in the mesh's vertex array, so they must be set
    // again for every batch, even one that starts at 0.
    const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(detail::Instance);
    const auto stride = static_cast<GLsizei>(sizeof(detail::Instance));
    // A mat4 attribute takes four locations, one per column: column 2 goes to location 5, 32 bytes
    // into the model matrix.
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                            Offset(base + offsetof(detail::Instance, model) + column * sizeof(glm::vec4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(detail::Instance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(detail::Instance, uvRect)));
    // The null pointer means offset 0 in the index buffer held by the vertex array.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.mesh->Indices().size()), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
  }
  glBindVertexArray(0);
  // A transparent last batch leaves depth writes off, and the next camera's depth clear would then
  // do nothing.
  glDepthMask(GL_TRUE);
}

void SceneRenderer::Draw2DOverlay(int width, int height) {
  const detail::Draw2DList& list = detail::CurrentDraw2D();
  // Draws recorded in an earlier frame are stale: nothing drew 2D this frame.
  if (list.vertices.empty() || (Runtime::Exists() && list.frame != Time::FrameCount())) return;
  // Without a Runtime there is no frame count to compare, so any non-empty list is drawn.
  DrawList2D(list, width, height);
}

// Shared by the overlay and Warm(). There is no depth test, so batches cover each other purely in
// list order, and merging or sorting them by texture would change what ends up on top.
void SceneRenderer::DrawList2D(const detail::Draw2DList& list, int width, int height) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  Blending(true);
  glUseProgram(_uiProgram->Handle());
  glUniform2f(_uiProgram->Uniform("u_screen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(_uiProgram->Uniform("u_texture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(_uiArray);
  glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(detail::Vertex2D)),
               list.vertices.data(), GL_STREAM_DRAW);
  for (const detail::Batch2D& batch : list.batches) {
    if (batch.count == 0) continue;
    if (batch.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // glScissor also counts pixels from the bottom-left, so the clip rectangle needs no flip;
      // the casts drop fractions, so 10.7 starts at 10.
      glScissor(static_cast<GLint>(batch.clip.x), static_cast<GLint>(batch.clip.y),
                static_cast<GLsizei>(batch.clip.width), static_cast<GLsizei>(batch.clip.height));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, TextureOf(batch.texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
  }
  // A scissor left on would also crop the blit in EndTarget().
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

// Reads the window's back buffer, so call it after RenderFrame() and before the buffers are
// swapped, when their content becomes undefined. Rows come bottom first, four bytes per pixel; a
// zero or negative size gives an empty result.
std::vector<unsigned char> SceneRenderer::ReadPixels(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(std::max(width, 0)) *
                                    static_cast<std::size_t>(std::max(height, 0)) * 4);
  if (pixels.empty()) return pixels;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Keeps rows tightly packed: with an alignment of 8, a 3-pixel row of 12 bytes would be padded
  // to 16 and overrun the vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Bytes 3, 7, 11 and so on are alpha, forced opaque whatever the window's buffer held.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

}  // namespace engine
