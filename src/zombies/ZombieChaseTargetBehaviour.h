#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ghast {

class Animator;
class GhastZombieStateManager;
class NavMeshAgent;
class Transform;

// What the zombie chases and how it chooses, held by the state manager as `chaseBehaviour`.
// The idle action clears the target; a zombie released by a wave spawner is given the
// spawner's target; the death removes the last-known-position marker.
struct ZombieChaseTargetBehaviour {
  // Tag of the target being chased; empty when there is none (also while walking to the
  // marker).
  std::string currentChasingTargetTag;
  // What the zombie walks to while chasing.
  Ref<Transform> targetPosition;
  // The walk blend value while chasing.
  float chaseAnimation = 2.0f;
  // Turn the head towards the target while chasing or attacking.
  bool useHeadTrack = true;
  // The marker of the last known position of the chased player: a root object "Last Known
  // Position" (layer 11, tag "Destination", a trigger sphere), inactive until used.
  Ref<Transform> lastPlayerPosition;

  // Called by the state manager when the zombie is created (and at every enabling): keeps the
  // references and makes a new marker.
  void Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav, Animator* anim);
  // The target choice, offered every target the sight reports and every awareness trigger the
  // zombie hears: a zombie with no target takes any (food only while hungry and while the food
  // is free); one with a target changes only to a tag of the same or a higher priority.
  void CanChaseThisTarget(Transform* target);
  // The action of `Chasing`, every physics step: walks (runs) to the target.
  void Chase();
  // The signed turning angle of ZombieLocomotionBehaviour::SignedAngle.
  static float GetAngle(const Vector3& forward, const Vector3& direction, const Vector3& up);

 private:
  // Takes food as the target and claims it, unless it is taken or the zombie is not hungry.
  void ChaseFood(Transform& food);
  void Take(Transform& target);

  Ref<GhastZombieStateManager> _stateManager;
  Ref<Animator> _animator;
  Ref<NavMeshAgent> _GhastAgent;
  // The physics layer named "Food", looked up once.
  int _foodLayer = -1;
};

}  // namespace ghast
