/*
 * Streams triangles built on the CPU to the GPU through one vertex array and one buffer. The
 * constructor records the attribute layout once; each `Draw` then refills the buffer and issues a
 * single draw call, so only the buffer's capacity carries over between calls.
 */
#include "platform/gl/GlDynamicMesh.h"

#include <cstddef>

namespace ghast {

static_assert(sizeof(DynamicVertex) == 9 * sizeof(float));

GlDynamicMesh::GlDynamicMesh() {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  constexpr GLsizei stride = sizeof(DynamicVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(DynamicVertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(DynamicVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(DynamicVertex, color)));
  // The vertices have no normal, so array 1 stays disabled and the shader reads this constant
  // instead.
  glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
  glBindVertexArray(0);
}

GlDynamicMesh::~GlDynamicMesh() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GlDynamicMesh::Draw(const std::vector<DynamicVertex>& vertices) {
  if (vertices.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = vertices.size() * sizeof(DynamicVertex);
  // Doubling the need leaves room to grow: 600 vertices of 36 bytes need 21600, so the store
  // becomes 43200. It never shrinks.
  if (bytes > capacity_) capacity_ = bytes * 2;
  // A fresh store each draw (orphaning) keeps the driver from waiting on the previous draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
}

}  // namespace ghast
