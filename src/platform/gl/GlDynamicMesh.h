#pragma once

#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace ghast {

// A vertex of geometry rebuilt every frame (billboards, trails, UI): position, uv, colour.
struct DynamicVertex {
  Vector3 position{0.0f};
  Vector2 uv{0.0f};
  Color color;
};

// One streaming vertex buffer for geometry made on the CPU each frame; triangles only.
class GlDynamicMesh {
 public:
  GlDynamicMesh();
  ~GlDynamicMesh();
  GlDynamicMesh(const GlDynamicMesh&) = delete;
  GlDynamicMesh& operator=(const GlDynamicMesh&) = delete;

  void Draw(const std::vector<DynamicVertex>& vertices);

 private:
  GLuint vao_ = 0, vbo_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace ghast
