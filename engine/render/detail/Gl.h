#pragma once
// engine/render/detail/Gl.h — the one place that knows which OpenGL the engine draws with.
//
//   desktop   OpenGL 3.3 core through epoxy's loader
//   browser   OpenGL ES 3.0 (WebGL 2) from emscripten's own headers, with no loader
//
// The shaders are written once, without a version line, in the common subset of GLSL 3.30 and
// GLSL ES 3.00; ShaderVersionLine() is put in front of each when it is compiled. ES has no default
// float precision in fragment shaders, so its line sets one.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::detail {

#ifdef __EMSCRIPTEN__
inline constexpr const char* ShaderVersionLine = "#version 300 es\nprecision highp float;\n";
inline constexpr const char* GlslVersionName = "#version 300 es";  // what ImGui's GL backend asks for
inline constexpr int GlContextMajor = 3;
inline constexpr int GlContextMinor = 0;
inline constexpr const char* GlContextName = "OpenGL ES 3.0";
#else
inline constexpr const char* ShaderVersionLine = "#version 330 core\n";
inline constexpr const char* GlslVersionName = "#version 330 core";
inline constexpr int GlContextMajor = 3;
inline constexpr int GlContextMinor = 3;
inline constexpr const char* GlContextName = "OpenGL 3.3 core";
#endif

}  // namespace engine::detail
