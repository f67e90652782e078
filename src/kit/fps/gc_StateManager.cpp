/*
 * Turns the player's movement and weapon state into one hearing radius on every physics step and
 * writes it to a trigger sphere parented to the player. OnCreate builds that sphere once, under
 * the object tagged "Player"; FixedUpdate then picks a radius and hands it to SetTriggerRadius.
 * The two state fields are inputs that this code reads but does not set. The running and shooting
 * radii are alternatives and are not added together.
 */
#include "kit/fps/gc_StateManager.h"

#include "kit/fps/Inventory.h"
#include "platform/core/Log.h"
#include "platform/reflection/Registration.h"
#include "weapons/gc_AmmoManager.h"

namespace ghast {
namespace {

constexpr int kAwarenessTriggerLayer = 13;

// Whether a shot of the weapon in hand makes noise: the ammunition manager is neither
// reloading nor equipping and the weapon's magazine holds cartridges. Without an ammunition
// manager or a weapon in hand nothing is fired, so no shot is heard.
bool ShotCanBeHeard() {
  const gc_AmmoManager* ammo = gc_AmmoManager::Instance.get();
  // The manager pointer is tested first because the later terms read through it.
  return ammo && ammo->_currentWeapon && !ammo->isReloading && !ammo->isEquipping &&
         ammo->currentWeaponCurrentAmmo > 0;
}

bool InventoryOpen() {
  const Inventory* inventory = Inventory::Instance.get();
  return inventory && inventory->inventoryIsOpen;
}

}  // namespace

const char* PlayerStatesName(PlayerStates state) {
  switch (state) {
    case PlayerStates::Idle:
      return "Idle";
    case PlayerStates::Walking:
      return "Walking";
    case PlayerStates::Running:
      return "Running";
    case PlayerStates::Jumping:
      return "Jumping";
    case PlayerStates::Landing:
      return "Landing";
    case PlayerStates::Crouching:
      return "Crouching";
  }
  // Reached only by a value outside the named cases, such as a number cast to the enum.
  return "?";
}

void gc_StateManager::OnCreate() {
  Player = world().FindWithTag("Player");
  Instance = this;
  SceneObject* player = Player.get();
  // Instance is already set at this point, so without a player the component still answers
  // callers, but sensor_ stays null.
  if (!player) {
    Log::Warning("gc_StateManager: no object tagged \"Player\"; the noise sensor was not made");
    return;
  }
  SceneObject& sensor = world().CreateObject("Awareness Sensor", &player->transform());
  sensor.SetTag("AwarenessTrigger");
  sensor.SetLayer(kAwarenessTriggerLayer);
  sensor.transform().SetLocalPosition(Vector3(0.0f));
  sensor.transform().SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  SphereCollider* sphere = sensor.AddComponent<SphereCollider>();
  // Zero keeps the sphere silent until the first FixedUpdate chooses a radius.
  sphere->radius = 0.0f;
  sphere->isTrigger = true;
  sensorCollider = &sensor;
  sensor_ = sphere;
}

void gc_StateManager::OnDestroy() {
  // A newer instance may have replaced this one in OnCreate; clearing only its own entry leaves
  // the newer one registered.
  if (Instance.get() == this) Instance.Reset();
}

void gc_StateManager::FixedUpdate() {
  float radius = 0.0f;
  // Firing takes a running player out of this branch: with radii of 10 for running and 30 for
  // shooting, an audible shot on the run gives 30, not 10 or 40.
  if (currentPlayerState == PlayerStates::Running && currentWeaponState != WeaponState::Firing)
    radius = radiusWhileRunning;
  else if (ShotCanBeHeard() && currentWeaponState == WeaponState::Firing && !InventoryOpen())
    radius = radiusWhileShooting;
  SetTriggerRadius(radius);
}

void gc_StateManager::SetTriggerRadius(float r) {
  // The field records the radius even when there is no sphere to apply it to.
  sensorRadius = r;
  if (SphereCollider* sphere = sensor_.get()) sphere->radius = r;
}

// The numbers are literals, not taken from the enum, so a change to the enum's values must be
// repeated here.
GHAST_REGISTER_ENUM(PlayerStates, {{"Idle", 0},
                                   {"Walking", 1},
                                   {"Running", 2},
                                   {"Jumping", 3},
                                   {"Landing", 4},
                                   {"Crouching", 5}});
GHAST_REGISTER_ENUM(WeaponState, {{"Idle", 0}, {"Firing", 1}, {"Reloading", 2}});

GHAST_REGISTER_COMPONENT(gc_StateManager) {
  type.Field("currentPlayerState", &gc_StateManager::currentPlayerState);
  type.Field("currentWeaponState", &gc_StateManager::currentWeaponState);
  type.Field("Player", &gc_StateManager::Player);
  type.Field("sensorCollider", &gc_StateManager::sensorCollider);
  type.Field("sensorRadius", &gc_StateManager::sensorRadius);
  type.Field("radiusWhileRunning", &gc_StateManager::radiusWhileRunning);
  type.Field("radiusWhileShooting", &gc_StateManager::radiusWhileShooting);
  type.Method("SetTriggerRadius", &gc_StateManager::SetTriggerRadius);
}

}  // namespace ghast
