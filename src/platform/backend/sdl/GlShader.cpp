// Compiling and linking shader programs.
#include "platform/backend/sdl/GlShader.h"

#include "platform/backend/sdl/GlProgramCache.h"
#include "platform/core/Log.h"

#include <vector>

namespace engine {

namespace {

// The same bodies build on desktop OpenGL and on OpenGL ES (phones).
const char* Header() {
  // GLSL wants #version ahead of everything else, so the bodies must not bring their own. The
  // choice asks the current context, which must exist by now.
  return epoxy_is_desktop_gl() ? "#version 330 core\nprecision highp float;\n"
                               : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

// The text with its header is also what the cache is keyed by, so desktop and ES programs never
// share a file.
std::string WithHeader(std::string_view body) { return std::string(Header()) + std::string(body); }

GLuint Compile(GLenum kind, std::string_view name, const std::string& source) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  // Null lengths mean the text is read up to its terminator.
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so the log is a valid empty string even when the driver has none.
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  Log::Error(Format("[Render] The {0} shader of '{1}' does not compile: {2}",
                    kind == GL_VERTEX_SHADER ? "vertex" : "fragment", name, log.data()));
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlShader::~GlShader() {
  // Needs the OpenGL context the program was made in to be current still.
  if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                     const GlProgramCache& cache) {
  std::string vertexSource = WithHeader(vertexBody);
  std::string fragmentSource = WithHeader(fragmentBody);
  // A program from the cache is already linked, so neither compiling nor linking happens for it.
  GLuint program = cache.Load(vertexSource, fragmentSource);
  if (!program) program = Link(name, vertexSource, fragmentSource, cache);
  if (!program) return false;
  // The old program goes only once a new one exists, so a failed rebuild leaves the former in use.
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

GLuint GlShader::Link(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource,
                      const GlProgramCache& cache) {
  // Both are compiled before either is checked, so one run logs the errors of both.
  GLuint vertex = Compile(GL_VERTEX_SHADER, name, vertexSource);
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, name, fragmentSource);
  if (!vertex || !fragment) {
    // One of the two may have compiled and would leak.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return 0;
  }
  GLuint program = glCreateProgram();
  // The hint takes effect at the next link, so it has to come before glLinkProgram.
  cache.PrepareForStore(program);
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; they go when the program does, so the
  // failure path below need not free them.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program, length, nullptr, log.data());
    Log::Error(Format("[Render] The shader '{0}' does not link: {1}", name, log.data()));
    glDeleteProgram(program);
    return 0;
  }
  // Reached only after a good link, so no broken program is kept. Store does nothing when the
  // cache is off, and the caller owns the returned program either way.
  cache.Store(vertexSource, fragmentSource, program);
  return program;
}

}  // namespace engine
