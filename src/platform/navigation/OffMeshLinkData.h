#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ghast {

class OffMeshLink;
class SceneObject;

// The link an agent stands on. `startPos` is the end the agent came from (a two-way link
// crossed backwards has them swapped); `valid` is false once the link's component is gone or
// when the agent is on no link.
struct OffMeshLinkData {
  bool valid = false;
  bool activated = false;
  Vector3 startPos{0.0f};
  Vector3 endPos{0.0f};
  Ref<OffMeshLink> offMeshLink;
  Ref<SceneObject> owner;
};

}  // namespace ghast
