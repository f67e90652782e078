/*
 * Carries a zombie over an off-mesh link by setting its position each frame. TraverseOffmesh
 * drives the crossing: PrepareAIForOffmesh records both ends, IdentifyOffmeshLink picks the
 * animator boolean, curve and duration, and the loop then moves the zombie. `isTraversing` is
 * raised for the whole crossing, and patrol and chase pass it to TurnOrWalk, which then leaves the
 * animator alone.
 */
#include "zombies/ZombieOffMeshBehaviour.h"

#include <limits>

#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"
#include "zombies/GhastZombieStateManager.h"
#include "zombies/OffMeshLinkIdentifier.h"

namespace ghast {

void ZombieOffMeshBehaviour::Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav,
                                        Animator* anim) {
  _stateManager = mgr;
  _GhastAgent = nav;
  _animator = anim;
}

void ZombieOffMeshBehaviour::SetCrossingBool(bool value) {
  if (Animator* animator = _animator.get(); animator && !currentAnimatorBool.empty())
    animator->SetBool(currentAnimatorBool, value);
}

void ZombieOffMeshBehaviour::PrepareAIForOffmesh() {
  const NavMeshAgent* agent = _GhastAgent.get();
  if (!agent) return;
  _data = agent->currentOffMeshLinkData();
  _startPos = agent->transform().position();
  // The agent's base offset is added so that the end is a height for the transform, as the start
  // is, and not a point on the ground.
  _endPos = _data.endPos + axes::kUp * agent->baseOffset;
  hasTraversed = true;
  IdentifyOffmeshLink();
}

void ZombieOffMeshBehaviour::IdentifyOffmeshLink() {
  const OffMeshLink* link = _data.offMeshLink.get();
  const NavMeshAgent* agent = _GhastAgent.get();
  if (link && agent)
    if (const auto* identifier = link->GetComponent<OffMeshLinkIdentifier>()) {
      const Vector3 at = agent->transform().position();
      const Transform* start = link->startTransform.get();
      const Transform* end = link->endTransform.get();
      constexpr float kNowhere = std::numeric_limits<float>::infinity();
      // A missing end counts as infinitely far, so the other one wins. Standing 1 metre from the
      // start and 4 from the end selects `startBoolName`.
      const float toStart = start ? glm::distance(at, start->position()) : kNowhere;
      const float toEnd = end ? glm::distance(at, end->position()) : kNowhere;
      if (toStart < toEnd)
        currentAnimatorBool = identifier->startBoolName;
      else if (toEnd < toStart)
        currentAnimatorBool = identifier->endBoolName;
    }
  for (const OffmeshLinksAreas& area : OffMeshAreas)
    if (area.AnimatorBool == currentAnimatorBool) {
      currentOffmeshCurve = area.offmeshCurve;
      currentTransitDuration = area.TransitDuration;
      break;
    }
}

Routine ZombieOffMeshBehaviour::TraverseOffmesh() {
  if (!_GhastAgent) co_await NextFrame();
  if (!_GhastAgent) co_return;
  isTraversing = true;
  // Must come before the boolean is raised, since it chooses the name that SetCrossingBool uses
  // both here and at the end.
  PrepareAIForOffmesh();
  SetCrossingBool(true);
  for (float t = 0.0f; t <= currentTransitDuration;) {
    // Fetched again after every wait, as the agent or the manager may have gone between frames;
    // leaving the loop still runs the clean-up below.
    NavMeshAgent* agent = _GhastAgent.get();
    GhastZombieStateManager* manager = _stateManager.get();
    if (!agent || !manager) break;
    // At 0.5 seconds of a 2-second crossing the progress is 0.25: a quarter of the line, plus the
    // curve's height at 0.25. A duration of 0 passes the loop once with progress 1, which also
    // avoids dividing 0 by 0.
    const float progress = currentTransitDuration > 0.0f ? t / currentTransitDuration : 1.0f;
    agent->transform().SetPosition(glm::mix(_startPos, _endPos, progress) +
                                   axes::kUp * currentOffmeshCurve.Evaluate(progress));
    t += manager->world().time().deltaTime();
    co_await NextFrame();
  }
  if (NavMeshAgent* agent = _GhastAgent.get()) agent->CompleteOffMeshLink();
  hasTraversed = false;
  SetCrossingBool(false);
  isTraversing = false;
}

GHAST_REGISTER_RECORD(ZombieOffMeshBehaviour) {
  type.Field("OffMeshAreas", &ZombieOffMeshBehaviour::OffMeshAreas);
}

}  // namespace ghast
