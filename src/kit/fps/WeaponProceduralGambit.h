#pragma once

#include "kit/fps/ProceduralReload.h"
#include "kit/fps/WeaponType.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineHandle.h"
#include "weapons/WeaponSway.h"

namespace ghast {

class WeaponShooter;

// The procedural motion of a weapon in the player's hands: its sway, its take-out and put-away
// motions (which raise the ammunition manager's `isEquipping` while they play) and its reload
// motions (which raise `isReloading`). The weapon's authored local pose is its rest pose.
class WeaponProceduralGambit : public Behaviour {
 public:
  WeaponType weaponType = WeaponType::Shooter;
  WeaponSway swayProperties;
  ProceduralReload reloadProperties;
  // Seconds of game time of the take-out and of the put-away. The weapon is put away to its
  // holster pose: the rest pose lowered and tilted by these offsets (rotation in Euler degrees).
  float equipDuration = 0.35f;
  float unequipDuration = 0.25f;
  Vector3 holsterPositionOffset{0.0f, -0.3f, -0.1f};
  Vector3 holsterRotationOffset{40.0f, 0.0f, 0.0f};

  // Take the weapon out from its holster pose to its rest pose, or put it away to the holster
  // pose; each plays the firearm's equip sound with a random pitch. Wait for the handle to know
  // when the motion is over. A put-away first lets an aim run out.
  RoutineHandle Equip();
  RoutineHandle Unequip();

  bool equipping() const { return equipping_; }
  bool reloading() const { return reloading_; }
  // An equip, put-away or reload motion moves the weapon now.
  bool motionRunning() const { return equipping_ || reloading_; }
  Vector3 restPosition() const { return restPosition_; }
  Quaternion restRotation() const { return restRotation_; }

  // For the reload record: starts `motion` unless a reload already plays.
  void BeginReload(Routine motion);
  Routine ProceduralReloading(WeaponSway& sway);
  Routine AnimationReloading();

  void OnCreate() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  Routine EquipMotion(bool takeOut);
  // Until the firearm on this weapon (if any) is out of its aim.
  bool AtRest() const;
  void SetEquipping(bool value);
  void SetReloading(bool value);

  Vector3 restPosition_{0.0f};
  Quaternion restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool equipping_ = false;
  bool reloading_ = false;
  RoutineHandle equipMotion_;
};

}  // namespace ghast
