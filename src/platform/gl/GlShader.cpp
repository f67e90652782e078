/*
 * Compiles a vertex and a fragment source, links them into one program and uploads uniforms to it
 * by name. If either stage or the link fails, the constructor logs it and leaves the id at 0, and
 * lookups then yield -1. The setters share one lookup that remembers each name's location, so GL
 * is asked only once per name. Uploads go to whichever program is bound, so Use has to come before
 * any setter.
 */
#include "platform/gl/GlShader.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"

namespace ghast {

namespace {

// Returns 0 on failure with the shader already deleted, so a caller only has to release a stage
// that compiled.
GLuint Compile(std::string_view name, GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::EngineError(fmt::format("gl: shader '{}' ({}) does not compile: {}", name,
                                 kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlShader::GlShader(std::string_view name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages are compiled before this test, so a single run reports the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  // Attribute slots are fixed so that every vertex layout works with every program.
  glBindAttribLocation(program_, 0, "aPosition");
  glBindAttribLocation(program_, 1, "aNormal");
  glBindAttribLocation(program_, 2, "aUv");
  glBindAttribLocation(program_, 3, "aColor");
  // Attribute bindings take effect only at link time, so they have to be made before this call.
  glLinkProgram(program_);
  // The shaders are still attached, so GL only marks them here and frees them along with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    Log::EngineError(fmt::format("gl: shader '{}' does not link: {}", name, log));
    glDeleteProgram(program_);
    program_ = 0;
  }
}

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

GlShader::GlShader(GlShader&& other) noexcept
    : program_(other.program_), locations_(std::move(other.locations_)) {
  // Without this the moved-from object's destructor would delete the program that now belongs to
  // this one.
  other.program_ = 0;
}

GlShader& GlShader::operator=(GlShader&& other) noexcept {
  if (this != &other) {
    if (program_) glDeleteProgram(program_);
    program_ = other.program_;
    locations_ = std::move(other.locations_);
    other.program_ = 0;
  }
  return *this;
}

GLint GlShader::Location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  // A result of -1 is stored too, so an absent name is not looked up again; GL ignores uploads to
  // location -1.
  const GLint loc = program_ ? glGetUniformLocation(program_, name) : -1;
  locations_.emplace(name, loc);
  return loc;
}

void GlShader::Set(const char* name, int v) {
  glUniform1i(Location(name), v);
}
void GlShader::Set(const char* name, float v) {
  glUniform1f(Location(name), v);
}
void GlShader::Set(const char* name, const Vector2& v) {
  glUniform2f(Location(name), v.x, v.y);
}
void GlShader::Set(const char* name, const Vector3& v) {
  glUniform3f(Location(name), v.x, v.y, v.z);
}
void GlShader::Set(const char* name, const Vector4& v) {
  glUniform4f(Location(name), v.x, v.y, v.z, v.w);
}
void GlShader::Set(const char* name, const Color& c) {
  glUniform4f(Location(name), c.r, c.g, c.b, c.a);
}
void GlShader::Set(const char* name, const Matrix4& m) {
  // No transpose is asked for, because glm stores matrices by column, as GL reads them.
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlShader::Set(const char* name, const glm::mat3& m) {
  glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlShader::SetArray(const char* name, const Vector3* v, int count) {
  // The count test also guards v[0], which must not be read from an empty array.
  if (count > 0) glUniform3fv(Location(name), count, glm::value_ptr(v[0]));
}
void GlShader::SetArray(const char* name, const Vector4* v, int count) {
  if (count > 0) glUniform4fv(Location(name), count, glm::value_ptr(v[0]));
}

}  // namespace ghast
