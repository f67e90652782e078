/*
 * Runs a reusable bullet from launch to return. Initialize resets the body, notes the firearm's
 * muzzle and pool name, and starts a timeout; FixedUpdate then pushes the bullet until
 * OnTriggerEnter or the timeout calls AddBackToQueue. inFlight_ lets a launch end only once, and
 * launch_ tells its timeout from older ones. Initialize must run on every launch, because
 * AddBackToQueue leaves the body kinematic and FixedUpdate skips it in that state.
 */
#include "weapons/WeaponProjectile.h"

#include "kit/fps/ProjectilesPooler.h"
#include "kit/fps/WeaponShooter.h"
#include "platform/physics/Physics.h"
#include "platform/reflection/Registration.h"
#include "player/GambitFPSController.h"

namespace ghast {
namespace {

constexpr double kLifetimeSeconds = 5.0;
constexpr float kConfirmRange = 1000.0f;

}  // namespace

void WeaponProjectile::Initialize(float force, const BulletHits& hits, WeaponShooter* shooter) {
  forceAmt = force;
  bulletHitProperties = hits;
  _shooterWeapon = shooter;
  _rBody = GetComponent<Rigidbody>();
  if (Rigidbody* body = _rBody.get()) {
    body->isKinematic = false;
    // A reused body may still carry motion from its last flight.
    body->SetVelocity(Vector3(0.0f));
    body->SetAngularVelocity(Vector3(0.0f));
  }
  _col = GetComponent<Collider>();
  // As a trigger the bullet reports touches to OnTriggerEnter without bouncing off what it meets.
  if (Collider* collider = _col.get()) collider->isTrigger = true;
  weaponCam = shooter ? shooter->weaponCam : Ref<Camera>();
  muzzleFlashLoc = shooter ? shooter->muzzleProperties.muzzleFlashLocation : Ref<Transform>();
  // Back to the pool it came from: every firearm may keep a pool of its own.
  poolName_ = shooter ? shooter->shooterProperties.ProjectileName : std::string("Bullet");
  inFlight_ = true;
  const int launch = ++launch_;
  // A timeout of an earlier launch must not end this one.
  Invoke(
      [this, launch] {
        // Say launch 1 hits something after 1 s and the bullet is launched again at 2 s as number
        // 2. The first timeout comes at 5 s, compares 1 with 2 and does nothing; otherwise it
        // would cut the second flight to 3 s.
        if (launch == launch_) AddBackToQueue();
      },
      kLifetimeSeconds);
}

void WeaponProjectile::AddBackToQueue() {
  // A touch and the timeout, or two touches, can both arrive here; without this check the object
  // would be queued twice.
  if (!inFlight_) return;
  inFlight_ = false;
  transform().SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  transform().SetLocalPosition(Vector3(0.0f));
  if (Rigidbody* body = _rBody.get()) body->isKinematic = true;
  if (ProjectilesPooler* pooler = ProjectilesPooler::Instance.get())
    pooler->AddBackToQueue(&sceneObject(), poolName_);
  else
    sceneObject().SetActive(false);
}

void WeaponProjectile::FixedUpdate() {
  Rigidbody* body = _rBody.get();
  const Transform* muzzle = muzzleFlashLoc.get();
  if (!body || body->isKinematic || !muzzle) return;
  // The muzzle's direction is read on every step, so turning the weapon also bends the path of a
  // bullet already in flight.
  body->AddForce(muzzle->forward() * forceAmt);
}

bool WeaponProjectile::IsShooter(const Collider& other) const {
  const WeaponShooter* shooter = _shooterWeapon.get();
  // Without a firearm or an owner nothing counts as the shooter's own, and any touch ends the
  // flight.
  const GambitFPSController* player = shooter ? shooter->Owner() : nullptr;
  // Anything of the player's own: the capsule, the noise sensor, the weapons.
  return player && other.transform().IsChildOf(player->transform());
}

void WeaponProjectile::OnTriggerEnter(Collider& other) {
  if (!inFlight_ || IsShooter(other)) return;
  WeaponShooter* shooter = _shooterWeapon.get();
  const Transform* muzzle = muzzleFlashLoc.get();
  // The ray's start falls back from the muzzle transform to the firearm's own muzzle position,
  // then to the bullet itself.
  const Vector3 from =
      muzzle ? muzzle->position() : (shooter ? shooter->MuzzlePosition() : transform().position());
  const Vector3 toward = transform().position() - from;
  RaycastHit hit;
  // The length check comes first because a zero vector cannot be normalised. With no start point
  // apart from the bullet there is no ray.
  if (shooter && glm::length(toward) > 1e-6f &&
      Physics::Raycast(from, glm::normalize(toward), hit, kConfirmRange, Physics::kAllLayers,
                       QueryTriggerInteraction::Ignore))
    shooter->OnHit(hit, bulletHitProperties);
  // Reached whether or not the ray met anything: the touch alone ends the flight.
  AddBackToQueue();
}

GHAST_REGISTER_COMPONENT(WeaponProjectile) {
  type.Field("forceAmt", &WeaponProjectile::forceAmt);
  type.Field("bulletHitProperties", &WeaponProjectile::bulletHitProperties);
  type.Field("_rBody", &WeaponProjectile::_rBody);
  type.Field("_col", &WeaponProjectile::_col);
  type.Field("_shooterWeapon", &WeaponProjectile::_shooterWeapon);
  type.Field("weaponCam", &WeaponProjectile::weaponCam);
  type.Field("muzzleFlashLoc", &WeaponProjectile::muzzleFlashLoc);
}

}  // namespace ghast
