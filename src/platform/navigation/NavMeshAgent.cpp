/*
 * Ties a walking component to the crowd that its world's NavigationSystem runs. Enabling registers
 * the agent, and its queries then read the Detour crowd agent behind it, falling back to neutral
 * answers when there is none. While an off-mesh link is approached or crossed, the link phase
 * takes precedence over the crowd's state in several of them. Mesh positions exclude baseOffset,
 * so nextPosition adds it, and Warp and CalculatePath take it off.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>

#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/reflection/Registration.h"

namespace ghast {
namespace {

Vector3 V(const float* p) {
  return Vector3(p[0], p[1], p[2]);
}

// The states in which Detour has a move request but no finished path yet. A replan passes through
// them too, so hasPath and isPathStale combine this with pathEverValid_ or targetReplan to tell a
// first path from a renewal.
bool Pending(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void NavMeshAgent::OnEnable() {
  world().GetOrAddSystem<NavigationSystem>().Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (system_) system_->Unregister(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  return system_ && system_->RequestMove(*this, target);
}

void NavMeshAgent::ResetPath() {
  if (!system_) return;
  // The crowd's own target is cleared only outside a link phase; the flags below are reset in
  // either case.
  if (linkPhase_ == LinkPhase::None && crowdIndex_ >= 0 && system_->crowd())
    system_->crowd()->resetMoveTarget(crowdIndex_);
  hasDestination_ = false;
  destinationWaiting_ = false;
  pathEverValid_ = false;
  stale_ = false;
  arrived_ = false;
  // path() compares its cache with this version, so raising it forces a refill, for other agents
  // on the same system as well.
  ++system_->version_;
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0.0f;
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  constexpr float kUnknown = std::numeric_limits<float>::infinity();
  if (!ag || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return kUnknown;
  // Until a first path is valid the length is unknown, and infinity keeps a test against
  // stoppingDistance from passing too early. In a link phase the length is taken from path() all
  // the same.
  if (!pathEverValid_ && linkPhase_ == LinkPhase::None) return kUnknown;
  const NavMeshPath& p = path();
  return p.corners.empty() ? kUnknown : p.Length();
}

// While a request is pending the answer is PathComplete, as it is without a destination, so check
// pathPending() before relying on it.
NavMeshPathStatus NavMeshAgent::pathStatus() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  if (!ag || !hasDestination_) return NavMeshPathStatus::PathComplete;
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
  // A path also counts as partial when its corridor ends on a polygon other than the one asked
  // for.
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
      (ag->partial || ag->corridor.getLastPoly() != ag->targetRef))
    return NavMeshPathStatus::PathPartial;
  return NavMeshPathStatus::PathComplete;
}

// targetReplan marks a pending request as the renewal of an existing path, so a first request does
// not count as stale.
bool NavMeshAgent::isPathStale() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  return ag && hasDestination_ && (stale_ || (ag->targetReplan && Pending(*ag)));
}

bool NavMeshAgent::pathPending() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  if (!ag || !hasDestination_) return false;
  // A destination held back by a link counts as pending, while the crowd's own request state is
  // ignored during a link phase.
  return destinationWaiting_ || (linkPhase_ == LinkPhase::None && Pending(*ag));
}

bool NavMeshAgent::hasPath() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  if (!ag || !hasDestination_) return false;
  // During a replan the old path is still there to follow, so a pending request counts once a path
  // has been valid.
  return linkPhase_ != LinkPhase::None || ag->targetState == DT_CROWDAGENT_TARGET_VALID ||
         (Pending(*ag) && pathEverValid_);
}

// nvel is the wanted velocity after obstacle avoidance; vel, which velocity() reads, approaches it
// within the acceleration limit.
Vector3 NavMeshAgent::desiredVelocity() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  return ag && linkPhase_ == LinkPhase::None ? V(ag->nvel) : Vector3(0.0f);
}

Vector3 NavMeshAgent::velocity() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  return ag ? V(ag->vel) : Vector3(0.0f);
}

// Overwrites the velocity from which the crowd's next step accelerates, so steering gradually
// takes over again. Ignored in a link phase.
void NavMeshAgent::SetVelocity(const Vector3& v) {
  if (dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr) {
    if (linkPhase_ != LinkPhase::None) return;
    ag->vel[0] = v.x;
    ag->vel[1] = v.y;
    ag->vel[2] = v.z;
  }
}

Vector3 NavMeshAgent::nextPosition() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  return ag ? V(ag->npos) + Vector3(0.0f, baseOffset, 0.0f) : transform().position();
}

Vector3 NavMeshAgent::steeringTarget() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  if (!ag) return transform().position();
  if (linkPhase_ == LinkPhase::Approach) return linkStart_;
  if (linkPhase_ == LinkPhase::Waiting) return linkEnd_;
  // cornerVerts holds three floats a corner, nearest first, so its start is the next corner. With
  // no corners the agent's own mesh position is returned.
  return ag->ncorners > 0 ? V(ag->cornerVerts) : V(ag->npos);
}

const NavMeshPath& NavMeshAgent::path() const {
  if (!system_) {
    pathCache_.corners.clear();
    pathCache_.status = NavMeshPathStatus::PathComplete;
    return pathCache_;
  }
  // The returned reference is to this cache, so a later call can rewrite what an earlier caller
  // still holds.
  if (pathVersion_ != system_->version_) {
    system_->FillAgentPath(*this, pathCache_);
    pathVersion_ = system_->version_;
  }
  return pathCache_;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& out) const {
  if (!system_) {
    out = NavMeshPath{};
    return false;
  }
  return system_->CalculatePath(nextPosition() - Vector3(0.0f, baseOffset, 0.0f), target, areaMask,
                                out);
}

// With a baseOffset of 1, warping to height 5 looks for the mesh from height 4.
bool NavMeshAgent::Warp(const Vector3& position) {
  return system_ && system_->PlaceAgent(*this, position - Vector3(0.0f, baseOffset, 0.0f), false);
}

bool NavMeshAgent::isOnNavMesh() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

OffMeshLinkData NavMeshAgent::currentOffMeshLinkData() const {
  OffMeshLinkData data;
  if (linkPhase_ != LinkPhase::Waiting || !system_) return data;
  data.startPos = linkStart_;
  data.endPos = linkEnd_;
  data.valid = true;
  data.activated = true;
  // An index outside the list leaves the data valid but without a component. For a listed link,
  // valid depends on its component still being there.
  if (linkIndex_ >= 0 && linkIndex_ < static_cast<int>(system_->links_.size())) {
    OffMeshLink* link = system_->links_[static_cast<std::size_t>(linkIndex_)].link.get();
    data.offMeshLink = link;
    data.owner = link ? &link->sceneObject() : nullptr;
    data.valid = link != nullptr;
    data.activated = link && link->activated;
  }
  return data;
}

void NavMeshAgent::CompleteOffMeshLink() {
  if (system_) system_->CompleteLink(*this);
}

GHAST_REGISTER_ENUM(
    ObstacleAvoidanceType,
    {{"NoObstacleAvoidance", ObstacleAvoidanceType::NoObstacleAvoidance},
     {"LowQualityObstacleAvoidance", ObstacleAvoidanceType::LowQualityObstacleAvoidance},
     {"MedQualityObstacleAvoidance", ObstacleAvoidanceType::MedQualityObstacleAvoidance},
     {"GoodQualityObstacleAvoidance", ObstacleAvoidanceType::GoodQualityObstacleAvoidance},
     {"HighQualityObstacleAvoidance", ObstacleAvoidanceType::HighQualityObstacleAvoidance}});

// Only the settings are registered; the destination, path, link state and stopped flag are not.
GHAST_REGISTER_COMPONENT(NavMeshAgent) {
  type.Field("speed", &NavMeshAgent::speed);
  type.Field("angularSpeed", &NavMeshAgent::angularSpeed);
  type.Field("acceleration", &NavMeshAgent::acceleration);
  type.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  type.Field("autoBraking", &NavMeshAgent::autoBraking);
  type.Field("radius", &NavMeshAgent::radius);
  type.Field("height", &NavMeshAgent::height);
  type.Field("baseOffset", &NavMeshAgent::baseOffset);
  type.Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType);
  type.Field("areaMask", &NavMeshAgent::areaMask);
  type.Field("updatePosition", &NavMeshAgent::updatePosition);
  type.Field("updateRotation", &NavMeshAgent::updateRotation);
}

}  // namespace ghast
