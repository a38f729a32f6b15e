// A compiled and linked OpenGL program. Shader sources are written once for both desktop
// OpenGL 3.3 core and OpenGL ES 3.0 (phones): the version line and precision are put in front
// here, and the bodies use only what GLSL ES 3.00 also accepts. Programs come from the program
// cache when it holds them and go into it when built.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace engine {

class GlProgramCache;

class GlShader {
 public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  // Compiles and links; false (logged with the compiler's words) when it fails.
  bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
             const GlProgramCache& cache);
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  bool IsValid() const { return program_ != 0; }

 private:
  // Compiles and links from source and keeps the program in the cache; 0 (logged) on failure.
  static GLuint Link(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource,
                     const GlProgramCache& cache);

  GLuint program_ = 0;
};

}  // namespace engine
