#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace ghast {

// Triangles in an object's local space, shared by the renderer, mesh colliders and the
// navigation build. Indices run three per triangle, counter-clockwise seen from outside.
struct Mesh {
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<std::uint32_t> indices;

  Bounds bounds() const;
  std::size_t triangleCount() const { return indices.size() / 3; }

  // Primitives centred on the origin, as the content names them: "Box", "Sphere", "Capsule",
  // "Plane", "Cylinder". Sizes are the unit primitives (box 1 m, sphere diameter 1 m, capsule
  // 2 m tall and 1 m wide, plane 10 m square facing +Y, cylinder 2 m tall and 1 m wide).
  static Mesh Box(const Vector3& size = Vector3(1.0f));
  static Mesh Sphere(float radius = 0.5f, int segments = 16, int rings = 12);
  static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
  static Mesh Plane(float size = 10.0f);
  static Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
  // A primitive by its name, or an empty mesh for an unknown one.
  static Mesh Primitive(const std::string& name);
};

}  // namespace ghast
