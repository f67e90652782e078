#pragma once

#include <string>
#include <vector>

#include "platform/reflection/Json.h"
#include "platform/reflection/WriteContext.h"

namespace ghast {

class Scene;
class SceneObject;

// Writes live objects in the object format ({"objects": [...]}) that ObjectFileReader reads:
// depth first, ids from 1, every registered field of every registered component. References
// inside the written objects become file ids; others are kept as live handles when the context
// keeps external references (copies) and written as null with a warning otherwise (files).
class ObjectFileWriter {
 public:
  static Json Write(const std::vector<SceneObject*>& roots, WriteContext& context);
  static Json WriteScene(const Scene& scene, WriteContext& context);
};

}  // namespace ghast
