#pragma once

#include <cstdint>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/navigation/OffMeshLinkData.h"

namespace ghast {

class NavigationSystem;

enum class ObstacleAvoidanceType {
  NoObstacleAvoidance,
  LowQualityObstacleAvoidance,
  MedQualityObstacleAvoidance,
  GoodQualityObstacleAvoidance,
  HighQualityObstacleAvoidance
};

// A walker on the navigation mesh, moved by the world's crowd in the frame's navigation phase.
// The settings below are read every step, so the game may change them at any time (the zombies
// set `speed` from their root motion each frame).
//
// Reaching an off-mesh link, the agent walks to the link's start and waits there:
// isOnOffMeshLink() turns true and the transform is left to the owner, who moves the object
// across and calls CompleteOffMeshLink(); the agent then stands at the link's end and goes on
// along its path. Destinations set while on a link are taken up after it.
class NavMeshAgent final : public Behaviour {
 public:
  const char* TypeName() const override { return "NavMeshAgent"; }

  float speed = 3.5f;
  float angularSpeed = 120.0f;  // degrees a second
  float acceleration = 8.0f;
  float stoppingDistance = 0.0f;
  // Slow down ahead of the destination so as to stop within the stopping distance.
  bool autoBraking = true;
  float radius = 0.5f;
  float height = 2.0f;
  // How far the transform stands above the mesh surface.
  float baseOffset = 0.0f;
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
  int areaMask = NavMesh::AllAreas;
  // Whether the navigation step writes the transform's position and (about the up axis) its
  // rotation. With updatePosition off the agent still moves; nextPosition() tells where.
  bool updatePosition = true;
  bool updateRotation = true;

  void OnEnable() override;
  void OnDisable() override;

  // Asks for a path to the mesh point nearest `target`; it is worked out in the coming
  // navigation steps (pathPending). False, with the current path kept, when the agent is not on
  // a mesh or no mesh lies near the target.
  bool SetDestination(const Vector3& target);
  // The position last asked for, as given.
  Vector3 destination() const { return destination_; }
  void ResetPath();
  bool isStopped() const { return isStopped_; }
  // A stopped agent keeps its path and brakes to a halt; clearing the flag walks on.
  void SetIsStopped(bool stopped) { isStopped_ = stopped; }
  void Stop() { SetIsStopped(true); }
  void Resume() { SetIsStopped(false); }

  // Along the path's corners to its end; 0 without a destination, infinity while the first
  // path to it is still being worked out.
  float remainingDistance() const;
  NavMeshPathStatus pathStatus() const;
  // The path was made on a mesh (or with links) that has changed since, and a new one is on
  // its way.
  bool isPathStale() const;
  bool pathPending() const;
  bool hasPath() const;
  Vector3 desiredVelocity() const;
  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  // Where the agent is on the mesh, raised by baseOffset.
  Vector3 nextPosition() const;
  // The corner the agent is heading for.
  Vector3 steeringTarget() const;
  // The current path from the agent's position; recomputed when read after a change.
  const NavMeshPath& path() const;
  bool CalculatePath(const Vector3& target, NavMeshPath& path) const;
  // Moves the agent to the mesh point nearest `position` at once and drops its path.
  bool Warp(const Vector3& position);
  bool isOnNavMesh() const;
  bool isOnOffMeshLink() const { return linkPhase_ == LinkPhase::Waiting; }
  OffMeshLinkData currentOffMeshLinkData() const;
  void CompleteOffMeshLink();

 private:
  friend class NavigationSystem;
  enum class LinkPhase : std::uint8_t { None, Approach, Waiting };

  NavigationSystem* system_ = nullptr;
  int registryIndex_ = -1;
  int crowdIndex_ = -1;
  Vector3 destination_{0.0f};
  bool hasDestination_ = false;
  // A destination the crowd could not take yet (the agent was on a link).
  bool destinationWaiting_ = false;
  bool isStopped_ = false;
  bool pathEverValid_ = false;
  bool stale_ = false;
  bool arrived_ = false;
  bool wrotePosition_ = false;
  bool warnedOffMesh_ = false;
  float brakeSpeed_ = std::numeric_limits<float>::infinity();
  Vector3 lastWritten_{0.0f};
  LinkPhase linkPhase_ = LinkPhase::None;
  int linkIndex_ = -1;
  Vector3 linkStart_{0.0f};
  Vector3 linkEnd_{0.0f};
  mutable NavMeshPath pathCache_;
  mutable std::uint64_t pathVersion_ = 0;
};

}  // namespace ghast
