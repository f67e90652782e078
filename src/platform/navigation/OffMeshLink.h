#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace ghast {

// A hand-placed connection of the navigation mesh (a fence to vault, a gap to jump). It is baked
// into the mesh when the scene's navigation is built, from the positions its two transforms have
// then; links added later count from the next build. An agent reaching it stops on it until its
// owner moves it across and calls NavMeshAgent::CompleteOffMeshLink.
class OffMeshLink final : public Behaviour {
 public:
  const char* TypeName() const override { return "OffMeshLink"; }

  Ref<Transform> startTransform;
  Ref<Transform> endTransform;
  bool biDirectional = true;
  // Read every navigation step: a deactivated (or disabled) link is skipped by new paths.
  bool activated = true;
  int area = 2;
};

}  // namespace ghast
