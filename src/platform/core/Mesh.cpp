/*
 * Builds the primitive meshes and measures mesh bounds. Box and Plane are put together from flat
 * quads by AddQuad; Sphere, Capsule and Cylinder only describe a profile, which Lathe spins around
 * Y. Both helpers add one position, normal and uv per vertex, so one index addresses all three.
 */
#include "platform/core/Mesh.h"

#include <cmath>

namespace ghast {
namespace {

constexpr float kPi = 3.14159265358979f;

// Corners must run so that (b - a) x (c - b) points along n, or the triangles face inward. Quads
// share no vertices, so each face keeps its own flat normal.
void AddQuad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
             const Vector3& n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const Vector3& v : {a, b, c, d}) {
    m.vertices.push_back(v);
    m.normals.push_back(n);
  }
  m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution around Y from a profile of (radius, height) points, bottom to top.
Mesh Lathe(const std::vector<Vector2>& profile, int segments, const char* name) {
  Mesh m;
  m.name = name;
  const int rings = static_cast<int>(profile.size());
  for (int r = 0; r < rings; ++r) {
    // The last column repeats the first position with u = 1 instead of 0, so the texture does not
    // run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 dir(std::sin(a), 0.0f, std::cos(a));
      const Vector2 p = profile[static_cast<std::size_t>(r)];
      m.vertices.push_back(dir * p.x + Vector3(0.0f, p.y, 0.0f));
      // Normals from the profile's slope.
      const Vector2 prev = profile[static_cast<std::size_t>(std::max(r - 1, 0))];
      const Vector2 next = profile[static_cast<std::size_t>(std::min(r + 1, rings - 1))];
      const Vector2 t = next - prev;
      // The slope turned by a quarter: a rising wall (0, 1) gives dir, an outward floor (1, 0)
      // gives straight down. A profile listed top to bottom would turn the normals inward.
      Vector3 n = dir * t.y - Vector3(0.0f, t.x, 0.0f);
      // Neighbours at one point leave no slope to use.
      if (glm::length(n) < 1e-6f) n = Vector3(0.0f, p.y >= 0 ? 1.0f : -1.0f, 0.0f);
      m.normals.push_back(glm::normalize(n));
      m.uvs.emplace_back(static_cast<float>(s) / static_cast<float>(segments),
                         static_cast<float>(r) / static_cast<float>(rings - 1));
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // A ring holds segments + 1 vertices, so i1 is the same column one ring further up.
      const auto i0 = static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
      const auto i1 = i0 + stride;
      m.indices.insert(m.indices.end(), {i0, i0 + 1, i1 + 1, i0, i1 + 1, i1});
    }
  return m;
}

}  // namespace

Bounds Mesh::bounds() const {
  if (vertices.empty()) return Bounds{};
  Vector3 lo = vertices.front(), hi = vertices.front();
  for (const Vector3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  return Bounds::FromMinMax(lo, hi);
}

Mesh Mesh::Box(const Vector3& size) {
  Mesh m;
  m.name = "Box";
  const Vector3 h = size * 0.5f;
  const Vector3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                        {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  AddQuad(m, p[1], p[0], p[3], p[2], {0, 0, -1});
  AddQuad(m, p[4], p[5], p[6], p[7], {0, 0, 1});
  AddQuad(m, p[0], p[4], p[7], p[3], {-1, 0, 0});
  AddQuad(m, p[5], p[1], p[2], p[6], {1, 0, 0});
  AddQuad(m, p[3], p[7], p[6], p[2], {0, 1, 0});
  AddQuad(m, p[0], p[1], p[5], p[4], {0, -1, 0});
  return m;
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
  std::vector<Vector2> profile;
  for (int r = 0; r <= rings; ++r) {
    // Runs from -90 to 90 degrees, pole to pole; the defaults give 13 rings of 17 vertices.
    const float a = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
    profile.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return Lathe(profile, segments, "Sphere");
}

Mesh Mesh::Capsule(float radius, float height, int segments) {
  // Half the straight part: 0.5 with the defaults. A height below two radii gives 0, and the shape
  // becomes a sphere.
  const float half = std::max(height * 0.5f - radius, 0.0f);
  std::vector<Vector2> profile;
  const int cap = 6;
  for (int r = 0; r <= cap; ++r) {
    const float a = -kPi / 2 + (kPi / 2) * static_cast<float>(r) / static_cast<float>(cap);
    profile.emplace_back(radius * std::cos(a), -half + radius * std::sin(a));
  }
  // Starts again at the equator, so the two full-width rings are joined by the straight wall.
  for (int r = 0; r <= cap; ++r) {
    const float a = (kPi / 2) * static_cast<float>(r) / static_cast<float>(cap);
    profile.emplace_back(radius * std::cos(a), half + radius * std::sin(a));
  }
  return Lathe(profile, segments, "Capsule");
}

Mesh Mesh::Plane(float size) {
  Mesh m;
  m.name = "Plane";
  const float h = size * 0.5f;
  AddQuad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
  return m;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
  const float h = height * 0.5f;
  // Doubled rim points give each rim two rings: one sees only the cap's slope, the other only the
  // wall's, so the edge stays hard. Single points would blend the two normals.
  Mesh m = Lathe({{0.0f, -h}, {radius, -h}, {radius, -h}, {radius, h}, {radius, h}, {0.0f, h}},
                 segments, "Cylinder");
  return m;
}

// Names match exactly, case included.
Mesh Mesh::Primitive(const std::string& name) {
  if (name == "Box" || name == "Cube") return Box();
  if (name == "Sphere") return Sphere();
  if (name == "Capsule") return Capsule();
  if (name == "Plane") return Plane();
  if (name == "Cylinder") return Cylinder();
  return Mesh{};
}

}  // namespace ghast
