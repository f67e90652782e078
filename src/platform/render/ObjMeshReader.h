#pragma once

#include <string>
#include <string_view>

#include "platform/core/Mesh.h"

namespace ghast {

// Reads the simple subset of Wavefront OBJ that level props are exported in: `v`, `vt`, `vn`
// and `f` (with v, v/vt, v//vn or v/vt/vn corners, negative indices counting back, polygons
// split into a fan of triangles). Groups, objects, smoothing and material lines are skipped.
// Positions are taken as written, in the game's space (+Y up, +Z forward); each distinct corner
// becomes one vertex. Normals stay empty when the file has none.
class ObjMeshReader {
 public:
  // False with "line N: what" in `error` for a file it cannot read.
  static bool Parse(std::string_view text, Mesh& out, std::string& error);
};

}  // namespace ghast
