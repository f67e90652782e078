#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/core/Mesh.h"

namespace ghast {

// Vertex arrays of the meshes the scene shows, uploaded on first draw. Keyed by the mesh
// object; the cache holds a share of it, so an address is never reused for another mesh while
// its arrays live. Meshes nobody else holds any more are released by `Prune`.
class GlMeshCache {
 public:
  struct Entry {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
  };

  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  const Entry& Get(const std::shared_ptr<const Mesh>& mesh);
  // Called once a frame; frees what only the cache still holds.
  void Prune();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Slot {
    std::shared_ptr<const Mesh> mesh;
    Entry entry;
  };
  static Entry Upload(const Mesh& mesh);
  static void Release(Entry& e);
  std::unordered_map<const Mesh*, Slot> entries_;
};

}  // namespace ghast
