/*
 * Turns the player's held inputs into shots, recoil and aiming, one physics step at a time.
 * FixedUpdate advances the shot timer and reports the weapon state, then lets ShotRefused decide
 * whether Fire may run. Fire spends the cartridge, restarts the timer, plays the effects and sends
 * out either a ray or a pooled projectile. A ray hit goes straight to OnHit; a projectile is given
 * this firearm and its hit settings for the flight. The ammunition manager's reload and equip
 * flags hold back aiming, and the weapon's own motion component holds back shots.
 */
#include "kit/fps/WeaponShooter.h"

#include "core/AudioManager.h"
#include "kit/fps/Inventory.h"
#include "kit/fps/ProjectilesPooler.h"
#include "kit/fps/WeaponProceduralGambit.h"
#include "kit/fps/gc_StateManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/Registration.h"
#include "player/CameraController.h"
#include "player/GambitFPSController.h"
#include "weapons/WeaponProjectile.h"
#include "weapons/gc_AmmoManager.h"

namespace ghast {
namespace {

// Step times add up in floats: five steps of 0.02 s may fall a hair short of 0.1 s. A shot due
// within this much counts as due, so a fire rate that divides the step rate is kept exactly.
constexpr float kFireTimeTolerance = 1e-4f;

// Shot rays stop at solid things only: trigger volumes (sensors, pickups, damage areas) are
// invisible to bullets.
constexpr QueryTriggerInteraction kShotTriggers = QueryTriggerInteraction::Ignore;

}  // namespace

GambitFPSController* WeaponShooter::Owner() const {
  return sceneObject().GetComponentInParent<GambitFPSController>();
}

Vector3 WeaponShooter::MuzzlePosition() const {
  const Transform* muzzle = muzzleProperties.muzzleFlashLocation.get();
  return muzzle ? muzzle->position() : transform().position();
}

Vector3 WeaponShooter::ShotDirection() const {
  const Camera* view = weaponCam.get();
  return view ? view->transform().forward() : transform().forward();
}

// Procedural motion and camera have to be found before the rest of the setup, since the recoil is
// handed the motion component here. Without a main camera the iron sight starts from a field of
// view of 60.
void WeaponShooter::Start() {
  procedural_ = GetComponent<WeaponProceduralGambit>();
  // A firearm copied from its own template knows no camera: it is the one it hangs under.
  if (!weaponCam) weaponCam = sceneObject().GetComponentInParent<Camera>();
  muzzleProperties.SpawnMuzzleFlash();
  const Camera* view = Camera::main(world());
  ironSightProperties.Init(view ? view->fieldOfView : 60.0f, world().time().timeScale(),
                           &transform());
  if (gc_StateManager* states = gc_StateManager::Instance.get())
    states->radiusWhileShooting = shooterProperties.HearRange;
  recoilProperties.Initialize(&transform(), this, procedural_.get());
}

void WeaponShooter::OnDisable() {
  // Put away, the firearm no longer fires; a stale report would keep the player audible and
  // could start a reload of a weapon no longer in hand.
  ReportWeaponState(false);
}

// A reload outranks the trigger. Firing follows the held trigger and not the shots themselves, so
// it is also reported between two shots and with an empty magazine.
void WeaponShooter::ReportWeaponState(bool triggerHeld) const {
  gc_StateManager* states = gc_StateManager::Instance.get();
  if (!states) return;
  const gc_AmmoManager* ammo = gc_AmmoManager::Instance.get();
  if (ammo && ammo->isReloading)
    states->currentWeaponState = WeaponState::Reloading;
  else
    states->currentWeaponState = triggerHeld ? WeaponState::Firing : WeaponState::Idle;
}

void WeaponShooter::FixedUpdate() {
  // Advanced ahead of every early return, so the pause between shots also runs down while the
  // weapon is being taken out.
  shooterProperties._timer += world().time().deltaTime();
  // A firearm that does not hang under a player controller falls back to the global player's
  // inputs.
  const GambitFPSController* player = Owner();
  if (!player) player = GambitFPSController::Instance.get();
  const GambitFPSInputs* inputs = player ? &player->Inputs : nullptr;
  ReportWeaponState(inputs && inputs->shootInput);

  const WeaponProceduralGambit* motion = procedural_.get();
  if (motion && motion->equipping()) return;
  // Runs before the input test, so the recoil settles even when there is no player to read.
  recoilProperties.returnToRot();
  if (!inputs) return;
  if (inputs->shootInput && !ShotRefused()) Fire();
  if (ironSightProperties.useIronsight) {
    const gc_AmmoManager* ammo = gc_AmmoManager::Instance.get();
    const bool busy = ammo && (ammo->isReloading || ammo->isEquipping);
    // Worked out afresh every step: a reload that begins while the aim button is held lowers the
    // sights, and they come back up afterwards if it is still held.
    const bool aim = inputs->ironsightInput && !busy && !inputs->inventoryInput;
    StartRoutine(ironSightProperties.tweenIronSight(aim));
  }
}

bool WeaponShooter::ShotRefused() const {
  if (const Inventory* inventory = Inventory::Instance.get();
      inventory && inventory->inventoryIsOpen)
    return true;
  if (const WeaponProceduralGambit* motion = procedural_.get(); motion && motion->reloading())
    return true;
  // The zero test must come first, as it guards the division. At 8 shots a second a shot is due
  // after 0.125 s; with steps of 0.02 s the sixth step (0.12) is refused and the seventh (0.14)
  // fires.
  if (shooterProperties.fireRate <= 0.0f ||
      shooterProperties._timer + kFireTimeTolerance < 1.0f / shooterProperties.fireRate)
    return true;
  return shooterProperties.currentAmmo < 1;
}

// Relies on ShotRefused having passed: there is at least one cartridge and fireRate is above zero,
// which FireRay divides by.
void WeaponShooter::Fire() {
  if (gc_AmmoManager* ammo = gc_AmmoManager::Instance.get())
    ammo->ReduceAmmo();
  else
    --shooterProperties.currentAmmo;
  // Read after the cartridge is spent, so it turns false with the last shot.
  shooterProperties.canShoot = shooterProperties.currentAmmo > 0;
  shooterProperties._timer = 0.0f;
  muzzleProperties.PlayMuzzleFlash();
  recoilProperties.Recoil();
  // The audio source is looked up on the first shot and then kept. One added here is told not to
  // play on awake and goes through the player's mixer group if there is an audio manager.
  if (!weaponSoundProperties.source) {
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) {
      source = sceneObject().AddComponent<AudioSource>();
      source->playOnAwake = false;
      if (const AudioManager* audio = AudioManager::Instance.get())
        source->outputAudioMixerGroup = audio->playerMixer;
    }
    weaponSoundProperties.source = source;
  }
  weaponSoundProperties.PlayAudio(weaponSoundProperties.fireSound, false, transform().position());
  if (_ShootingType == ShootingType::Raycast)
    FireRay();
  else
    FireProjectile();
}

void WeaponShooter::FireRay() {
  const Camera* view = weaponCam.get();
  const Transform& from = view ? view->transform() : transform();
  RaycastHit hit;
  if (!Physics::Raycast(from.position(), from.forward(), hit, shooterProperties.ShootRange,
                        shooterProperties.hitMask, kShotTriggers))
    return;
  OnHit(hit, bulletHitProperties);
  if (!shooterProperties.shakeCamera) return;
  // The shake is given the time between two shots, 0.1 s at 10 shots a second. It runs as a
  // routine of the camera controller, so it does not depend on this weapon staying active.
  if (Camera* mainCamera = Camera::main(world()))
    if (CameraController* controller = mainCamera->GetComponent<CameraController>())
      controller->StartRoutine(controller->ShakeCamera(1.0f / shooterProperties.fireRate,
                                                       shooterProperties.shakeAmount, 0.3f));
}

void WeaponShooter::FireProjectile() {
  ProjectilesPooler* pooler = ProjectilesPooler::Instance.get();
  // Without a pool, or when the pool has nothing to hand out, no projectile flies; the cartridge
  // and the effects have already been spent in Fire.
  if (!pooler) return;
  SceneObject* projectile = pooler->SpawnFromPool(shooterProperties.ProjectileName,
                                                  MuzzlePosition(), Quaternion(1, 0, 0, 0));
  if (!projectile) return;
  if (WeaponProjectile* flight = projectile->GetComponent<WeaponProjectile>())
    flight->Initialize(shooterProperties.ProjectileForce, bulletHitProperties, this);
}

// Effects come first, while the struck object surely still exists, then damage, then the push.
// Every effect whose tag matches is played, not just the first. The effect tag is read from the
// hit transform's object but the head tag from the collider's own object, so a head collider below
// a tagged body can count for both.
void WeaponShooter::OnHit(const RaycastHit& hit, const BulletHits& hits) {
  Collider* collider = hit.collider.get();
  Transform* hitTransform = hit.transform();
  if (!collider || !hitTransform) return;
  SceneObject& target = hitTransform->sceneObject();
  for (const hitInfo& effect : hits.hits)
    if (effect.hitParticle && effect.hitTag == target.tag())
      effect.onHit(*hitTransform, hit.point, hit.normal);
  const bool headshot = collider->sceneObject().CompareTag("GhastZombieHead");
  // The damage may destroy what was hit; the push looks the body up again.
  const Ref<Collider> struck = collider;
  hits.GiveDamage(target, *collider, headshot);
  if (!addForceProperties.applyForce) return;
  // Null here means the damage destroyed the collider. A collider without a rigidbody is left
  // unpushed too.
  if (const Collider* still = struck.get())
    if (Rigidbody* body = still->attachedRigidbody())
      body->AddForce(ShotDirection() * addForceProperties.forceAmount);
}

GHAST_REGISTER_ENUM(ShootingType, {{"Raycast", 0}, {"Projectile", 1}});

GHAST_REGISTER_COMPONENT(WeaponShooter) {
  type.Field("WeaponName", &WeaponShooter::WeaponName);
  type.Field("Weapon_ID", &WeaponShooter::Weapon_ID);
  type.Field("_ShootingType", &WeaponShooter::_ShootingType);
  type.Field("weaponCam", &WeaponShooter::weaponCam);
  type.Field("shooterProperties", &WeaponShooter::shooterProperties);
  type.Field("bulletHitProperties", &WeaponShooter::bulletHitProperties);
  type.Field("addForceProperties", &WeaponShooter::addForceProperties);
  type.Field("ironSightProperties", &WeaponShooter::ironSightProperties);
  type.Field("muzzleProperties", &WeaponShooter::muzzleProperties);
  type.Field("weaponSoundProperties", &WeaponShooter::weaponSoundProperties);
  type.Field("recoilProperties", &WeaponShooter::recoilProperties);
}

}  // namespace ghast
