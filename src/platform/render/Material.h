#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ghast {

// How a surface is drawn: a shader chosen by name and the named values it reads ("_Color",
// "_OffSetV", "_MainTex"). A material asset is shared by every renderer that uses it; a
// renderer's `material()` gives it a copy of its own (see Renderer).
//
// File format (content/materials/*.json):
//   { "type": "Material", "name": "Road", "shader": "Ghast/Road", "renderQueue": 2000,
//     "color": [1, 1, 1, 1], "floats": { "_Glossiness": 0.5 },
//     "vectors": { "_OffSetV": [0, 0, 0, 0] }, "colors": { "_EmissionColor": [0, 0, 0, 1] },
//     "textures": { "_MainTex": "textures/road.png" } }
// Every field but "type" may be left out. "color" is "_Color".
class Material final : public Object {
 public:
  explicit Material(std::string shader = "Standard", std::string name = "New Material");

  // A copy with every value, named "<name> (Instance)".
  std::unique_ptr<Material> Clone() const;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader);

  // "_Color"; opaque white until set.
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }

  // Reading a value that was never set gives the default (0, a zero vector, white, no texture).
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetVector(std::string_view name, const Vector4& value);
  Vector4 GetVector(std::string_view name) const;
  void SetColor(std::string_view name, const Color& value);
  Color GetColor(std::string_view name) const;
  // Textures by content path; the drawing loads them.
  void SetTexture(std::string_view name, std::string texture);
  std::string GetTexture(std::string_view name) const;
  bool HasProperty(std::string_view name) const;

  // Draw order: geometry 2000, alpha test 2450, transparent 3000. -1 takes it from the shader:
  // 3000 for shader names containing "Transparent", "Fade" or "Particles", else 2000.
  int renderQueue() const;
  void SetRenderQueue(int queue);
  bool isTransparent() const { return renderQueue() >= 3000; }

  // Grows on every change, so the drawing knows when to upload values again.
  std::uint64_t changeCount() const { return changes_; }

  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }

  // Reads a material from the text of its file; null with "JSON path: what" in `error` for a bad
  // one.
  static std::unique_ptr<Material> Read(std::string_view text, std::string& error);
  // The same, logging an engine error "material SOURCE: JSON path: what" on failure. Load names
  // a material without a "name" after its file.
  static std::unique_ptr<Material> Parse(std::string_view text, const std::string& source);
  static std::unique_ptr<Material> Load(const std::filesystem::path& file);

 private:
  std::string shader_;
  std::string name_;
  int renderQueue_ = -1;
  std::uint64_t changes_ = 0;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vector4, std::less<>> vectors_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, std::string, std::less<>> textures_;
};

}  // namespace ghast
