/*
 * Compiles a vertex and a fragment shader, links them into one program and remembers the context
 * generation it was made in. Build runs the stages in order and, at the first failure, frees what
 * it made and returns the driver's log under the given name.
 */
#include "engine/render/detail/GlProgram.h"

#include <vector>

#include <fmt/format.h>

#include "engine/render/detail/Gl.h"
#include "engine/render/detail/GlContext.h"

namespace engine::detail {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so an empty log still reads as a terminated string.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum kind, const char* source, std::string* error) {
  const GLuint shader = glCreateShader(kind);
  // GL joins the two strings, which puts the version line first, where GLSL requires it.
  const char* parts[] = {ShaderVersionLine, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    *error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  // A handle from another context could name an unrelated program in the current one, so it is
  // left alone.
  if (_program != 0 && _generation == GlContextGeneration()) glDeleteProgram(_program);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error) {
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, &log);
  if (vs == 0) {
    *error = fmt::format("The {} vertex shader did not compile: {}", name, log);
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, &log);
  if (fs == 0) {
    glDeleteShader(vs);
    *error = fmt::format("The {} fragment shader did not compile: {}", name, log);
    return false;
  }
  _program = glCreateProgram();
  _generation = GlContextGeneration();
  glAttachShader(_program, vs);
  glAttachShader(_program, fs);
  glLinkProgram(_program);
  // While attached, the shaders are only marked for deletion; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(_program, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    *error = fmt::format("The {} shader program did not link: {}", name, InfoLog(_program, true));
    glDeleteProgram(_program);
    _program = 0;
    return false;
  }
  return true;
}

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

}  // namespace engine::detail
