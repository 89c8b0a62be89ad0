#pragma once
// engine/render/detail/GlProgram.h — a linked GL shader program and its uniform locations.
#include <string>

namespace engine::detail {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with *error holding the driver's log.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);
  unsigned Handle() const { return _program; }
  int Uniform(const char* name) const;

 private:
  unsigned _program = 0;
  unsigned _generation = 0;
};

}  // namespace engine::detail
