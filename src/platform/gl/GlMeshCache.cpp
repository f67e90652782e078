/*
 * Turns meshes into GPU buffers the first time they are asked for and hands out the same arrays
 * afterwards. `Get` looks a mesh up by address and calls `Upload` on a miss; `Prune` and the
 * destructor give the buffers back through `Release`. All of these need a current GL context.
 */
#include "platform/gl/GlMeshCache.h"

#include <vector>

namespace ghast {

GlMeshCache::~GlMeshCache() {
  for (auto& [mesh, slot] : entries_) Release(slot.entry);
}

const GlMeshCache::Entry& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  auto it = entries_.find(mesh.get());
  if (it != entries_.end()) return it->second.entry;
  Slot slot{mesh, Upload(*mesh)};
  // The map keeps its elements in place when it rehashes, so the returned reference holds until
  // `Prune` erases the slot.
  return entries_.emplace(mesh.get(), std::move(slot)).first->second.entry;
}

void GlMeshCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A count of one means the slot's own share is the last.
    if (it->second.mesh.use_count() == 1) {
      Release(it->second.entry);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

GlMeshCache::Entry GlMeshCache::Upload(const Mesh& mesh) {
  const std::size_t n = mesh.vertices.size();
  std::vector<Vector3> normals = mesh.normals;
  if (normals.size() != n) {
    // Files without normals get smooth ones from the faces around each vertex.
    normals.assign(n, Vector3(0.0f));
    // One or two indices left over at the end form no triangle and are ignored.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      if (a >= n || b >= n || c >= n) continue;
      // The cross product is left unnormalised: its length is twice the triangle's area, so large
      // faces weigh more in the sum.
      const Vector3 face =
          glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
      normals[a] += face;
      normals[b] += face;
      normals[c] += face;
    }
    // A vertex that no face touches sums to zero, and normalising that would give NaN; it points
    // up instead.
    for (Vector3& v : normals) v = glm::length(v) > 0.0f ? glm::normalize(v) : Vector3(0, 1, 0);
  }
  std::vector<float> data;
  data.reserve(n * 8);
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3& p = mesh.vertices[i];
    const Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0.0f);
    data.insert(data.end(), {p.x, p.y, p.z, normals[i].x, normals[i].y, normals[i].z, uv.x, uv.y});
  }
  Entry e;
  glGenVertexArrays(1, &e.vao);
  glBindVertexArray(e.vao);
  glGenBuffers(1, &e.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &e.ebo);
  // The vertex array records this binding, so it must be made while the array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  constexpr GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  // Meshes carry no vertex colours: attribute 3 reads constant white.
  glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
  glBindVertexArray(0);
  e.indexCount = static_cast<GLsizei>(mesh.indices.size());
  return e;
}

void GlMeshCache::Release(Entry& e) {
  if (e.ebo) glDeleteBuffers(1, &e.ebo);
  if (e.vbo) glDeleteBuffers(1, &e.vbo);
  if (e.vao) glDeleteVertexArrays(1, &e.vao);
  e = Entry{};
}

}  // namespace ghast
