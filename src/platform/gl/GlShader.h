#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace ghast {

// A linked GLSL 3.30 program. A source that fails to compile is a fault of the build, not of
// content: it is reported as an engine error with the compiler's log, and the program then
// draws nothing (id 0) rather than stopping the game.
class GlShader {
 public:
  GlShader() = default;
  GlShader(std::string_view name, const char* vertexSource, const char* fragmentSource);
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;
  GlShader(GlShader&& other) noexcept;
  GlShader& operator=(GlShader&& other) noexcept;

  bool valid() const { return program_ != 0; }
  void Use() const { glUseProgram(program_); }

  // Setters for the program in use; unknown names are ignored (GLSL drops unused uniforms).
  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, const Vector2& v);
  void Set(const char* name, const Vector3& v);
  void Set(const char* name, const Vector4& v);
  void Set(const char* name, const Color& c);
  void Set(const char* name, const Matrix4& m);
  void Set(const char* name, const glm::mat3& m);
  void SetArray(const char* name, const Vector3* v, int count);
  void SetArray(const char* name, const Vector4* v, int count);

 private:
  GLint Location(const char* name);
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace ghast
