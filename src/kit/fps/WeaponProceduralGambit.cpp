/*
 * Moves a weapon relative to the local pose it had at creation. In idle steps FixedUpdate applies
 * the sway; an equip or reload routine takes over the transform while its flag is up, and
 * FixedUpdate then stands aside. Both flags are mirrored into the ammunition manager, where the
 * firearm and the weapon handler read them. That mirror also ends an aim: the firearm sees the
 * manager busy and lowers its sights, while the put-away and reload routines wait on AtRest before
 * they move anything.
 */
#include "kit/fps/WeaponProceduralGambit.h"

#include <cmath>
#include <numbers>

#include "kit/fps/WeaponShooter.h"
#include "platform/animation/AnimationClip.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"
#include "weapons/gc_AmmoManager.h"

namespace ghast {
namespace {

// Smoothstep: maps 0 to 0 and 1 to 1 with zero slope at both ends, so motions start and stop
// softly. A quarter of the way in, 0.0625 * 2.5 gives about 0.16. Expects k between 0 and 1.
float Ease(float k) {
  return k * k * (3.0f - 2.0f * k);
}

}  // namespace

void WeaponProceduralGambit::OnCreate() {
  restPosition_ = transform().localPosition();
  restRotation_ = transform().localRotation();
  // A sway without a rest position of its own sways about the authored pose.
  if (swayProperties.defPos == Vector3(0.0f)) swayProperties.defPos = restPosition_;
}

void WeaponProceduralGambit::OnDisable() {
  // Deactivation stops the motions; the busy flags they raised must not outlive them.
  if (equipping_) SetEquipping(false);
  if (reloading_) SetReloading(false);
}

void WeaponProceduralGambit::FixedUpdate() {
  // The sway would fight a motion or an aim tween over the same local position, so it runs only
  // when neither is active.
  if (motionRunning() || !AtRest()) return;
  swayProperties.Sway(transform());
}

// A weapon without a firearm component has no aim to wait for and counts as at rest.
bool WeaponProceduralGambit::AtRest() const {
  const WeaponShooter* shooter = GetComponent<WeaponShooter>();
  return !shooter || shooter->ironSightProperties.canTween;
}

void WeaponProceduralGambit::SetEquipping(bool value) {
  equipping_ = value;
  if (gc_AmmoManager* ammo = gc_AmmoManager::Instance.get()) ammo->isEquipping = value;
}

void WeaponProceduralGambit::SetReloading(bool value) {
  reloading_ = value;
  if (gc_AmmoManager* ammo = gc_AmmoManager::Instance.get()) ammo->isReloading = value;
}

RoutineHandle WeaponProceduralGambit::Equip() {
  // An earlier motion is stopped first, so that two routines never write the pose in turn. Its
  // equipping flag may still be up then; the new motion raises it again and clears it at its end.
  StopRoutine(equipMotion_);
  equipMotion_ = StartRoutine(EquipMotion(true));
  return equipMotion_;
}

RoutineHandle WeaponProceduralGambit::Unequip() {
  StopRoutine(equipMotion_);
  equipMotion_ = StartRoutine(EquipMotion(false));
  return equipMotion_;
}

Routine WeaponProceduralGambit::EquipMotion(bool takeOut) {
  SetEquipping(true);
  const Vector3 holsterPosition = restPosition_ + holsterPositionOffset;
  const Quaternion holsterRotation = restRotation_ * QuaternionFromEuler(holsterRotationOffset);
  // A take-out always starts from the holster pose, wherever the weapon was left. A put-away
  // starts from the current pose, read only after any aim has run out.
  if (takeOut) {
    transform().SetLocalPosition(holsterPosition);
    transform().SetLocalRotation(holsterRotation);
  } else if (!AtRest()) {
    co_await Until([this] { return AtRest(); });
  }
  if (WeaponShooter* shooter = GetComponent<WeaponShooter>())
    shooter->weaponSoundProperties.PlayAudio(shooter->weaponSoundProperties.equipSound, true,
                                             transform().position());

  const Vector3 fromPosition = transform().localPosition();
  const Quaternion fromRotation = transform().localRotation();
  const Vector3 toPosition = takeOut ? restPosition_ : holsterPosition;
  const Quaternion toRotation = takeOut ? restRotation_ : holsterRotation;
  const float duration = takeOut ? equipDuration : unequipDuration;
  float e = 0.0f;
  // A duration of zero or less skips the loop, which also avoids dividing by it; the weapon then
  // goes straight to its target pose.
  while (e < duration) {
    const float k = Ease(e / duration);
    transform().SetLocalPosition(glm::mix(fromPosition, toPosition, k));
    transform().SetLocalRotation(glm::slerp(fromRotation, toRotation, k));
    e += world().time().deltaTime();
    co_await NextFrame();
  }
  // The loop rarely ends exactly on the target. With 0.35 s and frames of 0.1 s the last pass has
  // e = 0.3 and an eased k of about 0.94, so the end pose is set outright.
  transform().SetLocalPosition(toPosition);
  transform().SetLocalRotation(toRotation);
  SetEquipping(false);
}

void WeaponProceduralGambit::BeginReload(Routine motion) {
  if (reloading_) return;
  // Raised at once, so that the firearm's aim runs out before the weapon dips.
  SetReloading(true);
  // If the routine could not be started, nothing would ever clear the flag, and the weapon would
  // count as reloading for good.
  if (!StartRoutine(std::move(motion))) SetReloading(false);
}

Routine WeaponProceduralGambit::ProceduralReloading(WeaponSway& sway) {
  if (!AtRest()) co_await Until([this] { return AtRest(); });
  const float duration = reloadProperties.reloadDuration;
  Vector3 dip(0.0f);
  float e = 0.0f;
  while (e < duration) {
    // The sway moves the weapon without this frame's dip; the dip is laid over it.
    transform().SetLocalPosition(transform().localPosition() - dip);
    const Vector3 swayed = sway.Sway(transform());
    // Half a sine wave: 0 at the start, 1 halfway and back to 0 at the end. For a reload of 2 s, e
    // = 0.5 gives about 0.71 of the full offset.
    const float w = std::sin(std::numbers::pi_v<float> * e / duration);
    dip = reloadProperties.reloadPositionOffset * w;
    transform().SetLocalPosition(swayed + dip);
    transform().SetLocalRotation(restRotation_ *
                                 QuaternionFromEuler(reloadProperties.reloadRotationOffset * w));
    e += world().time().deltaTime();
    co_await NextFrame();
  }
  // Takes off the last frame's dip, which is small but seldom zero, and keeps the swayed position.
  transform().SetLocalPosition(transform().localPosition() - dip);
  transform().SetLocalRotation(restRotation_);
  SetReloading(false);
}

Routine WeaponProceduralGambit::AnimationReloading() {
  if (!AtRest()) co_await Until([this] { return AtRest(); });
  Animation* player = reloadProperties.reloadAnimation.get();
  const std::string& name = reloadProperties.reloadAnimationName;
  const AnimationClip* clip = player ? player->GetClip(name) : nullptr;
  if (clip && player->Play(name)) {
    const AnimationState* state = player->GetState(name);
    // A faster state shortens the wait: a clip of 2 s at speed 1.6 takes 1.25 s. A missing state
    // or a speed of zero or less counts as 1, which keeps the division valid.
    const float speed = state && state->speed > 0.0f ? state->speed : 1.0f;
    co_await Wait(clip->length / speed);
  }
  // Also reached when there is no player or clip, or when Play fails; the reload then ends without
  // a wait.
  SetReloading(false);
}

GHAST_REGISTER_ENUM(WeaponType,
                    {{"Shooter", 0}, {"Melee", 1}, {"Throwable", 2}, {"ThrowableItem", 3}});

GHAST_REGISTER_COMPONENT(WeaponProceduralGambit) {
  type.Field("weaponType", &WeaponProceduralGambit::weaponType);
  type.Field("swayProperties", &WeaponProceduralGambit::swayProperties);
  type.Field("reloadProperties", &WeaponProceduralGambit::reloadProperties);
  type.Field("equipDuration", &WeaponProceduralGambit::equipDuration);
  type.Field("unequipDuration", &WeaponProceduralGambit::unequipDuration);
  type.Field("holsterPositionOffset", &WeaponProceduralGambit::holsterPositionOffset);
  type.Field("holsterRotationOffset", &WeaponProceduralGambit::holsterRotationOffset);
}

}  // namespace ghast
