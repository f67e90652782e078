/*
 * Works on copies of the ammunition counts, which Initialize takes from the firearm's record when
 * a weapon comes into hand; until then Update does nothing. Update polls the player's request and
 * the weapon state, and both lead to ReloadCurrentWeapon, which goes through ReloadAmmo to
 * GetCurrentAmmo, where cartridges leave the reserve. Shots come in through ReduceAmmo. Both paths
 * write the new counts to the copies, the record and the HUD together, so a change to one of the
 * three must reach the others.
 */
#include "weapons/gc_AmmoManager.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "kit/fps/Inventory.h"
#include "kit/fps/WeaponProceduralGambit.h"
#include "kit/fps/WeaponShooter.h"
#include "kit/fps/gc_StateManager.h"
#include "platform/reflection/Registration.h"
#include "player/GambitFPSController.h"

namespace ghast {
namespace {

// Null when no object has that name and also when the object lacks a T, so callers need a single
// check.
template <class T>
T* FoundOn(World& world, std::string_view name) {
  SceneObject* object = world.Find(name);
  return object ? object->GetComponent<T>() : nullptr;
}

// A level without an inventory counts as closed, so reloading still works there.
bool InventoryOpen() {
  const Inventory* inventory = Inventory::Instance.get();
  return inventory && inventory->inventoryIsOpen;
}

}  // namespace

// The powerups manager answers this once it exists; until then no powerup can be running.
bool gc_AmmoManager::InfiniteAmmoActive() {
  return false;
}

// The latest manager created becomes the shared one. References already set are kept, and a lookup
// that fails leaves null, which the HUD code tolerates.
void gc_AmmoManager::OnCreate() {
  Instance = this;
  if (!currentWeaponImage) currentWeaponImage = FoundOn<Image>(world(), "CurrentWeaponImage");
  if (!currentWeaponCurrentAmmoText)
    currentWeaponCurrentAmmoText = FoundOn<Text>(world(), "currentWeaponCurrentAmmoText");
  if (!currentWeaponTotalAmmoText)
    currentWeaponTotalAmmoText = FoundOn<Text>(world(), "currentWeaponTotalAmmoText");
  if (!WeaponHUD) WeaponHUD = FoundOn<CanvasGroup>(world(), "WeaponHUD");
}

void gc_AmmoManager::OnDestroy() {
  // Cleared only while it still points here, so destroying an older manager does not unhook a
  // newer one.
  if (Instance.get() == this) Instance.Reset();
}

// The pointer leads into the shooter component itself, so writing through it changes the weapon's
// own record.
Shoot* gc_AmmoManager::currentWeaponShooterProperties() const {
  WeaponShooter* shooter = shooter_.get();
  return shooter ? &shooter->shooterProperties : nullptr;
}

void gc_AmmoManager::SetAlpha(const Ref<Text>& text, const Color& colour, float alpha) {
  if (Text* t = text.get()) t->color = Color(colour.r, colour.g, colour.b, alpha);
}

void gc_AmmoManager::Initialize(WeaponProceduralGambit* weapon, const AssetRef<Sprite>& sprite) {
  // The colours are read again at each call, but SetAlpha uses only their red, green and blue. A
  // text hidden for a melee weapon therefore comes back fully opaque with the next firearm.
  if (const Text* t = currentWeaponCurrentAmmoText.get()) currentAmmoColour_ = t->color;
  if (const Text* t = currentWeaponTotalAmmoText.get()) totalAmmoColour_ = t->color;
  if (!weapon) return;
  weapon_ = weapon;
  _currentWeapon = &weapon->transform();
  if (Image* image = currentWeaponImage.get()) image->sprite = sprite;
  if (CanvasGroup* hud = WeaponHUD.get()) hud->alpha = 1.0f;

  if (weapon->weaponType == WeaponType::Melee) {
    SetAlpha(currentWeaponCurrentAmmoText, currentAmmoColour_, 0.0f);
    SetAlpha(currentWeaponTotalAmmoText, totalAmmoColour_, 0.0f);
    // The counts and shooter_ still describe the last firearm here, which is why FirearmInHand
    // asks weapon_ and not shooter_.
    return;
  }
  if (weapon->weaponType != WeaponType::Shooter) return;
  WeaponShooter* shooter = weapon->GetComponent<WeaponShooter>();
  if (!shooter) return;
  shooter_ = shooter;
  const Shoot& record = shooter->shooterProperties;
  currentWeaponTotalAmmo = record.totalAmmo;
  currentWeaponCapacity = record.ammoCapacity;
  currentWeaponCurrentAmmo = record.currentAmmo;
  SetAmmoUI();
  SetAlpha(currentWeaponCurrentAmmoText, currentAmmoColour_, 1.0f);
  SetAlpha(currentWeaponTotalAmmoText, totalAmmoColour_, 1.0f);
}

bool gc_AmmoManager::FirearmInHand() const {
  // A weapon put away (holstered through the inventory) is still the one in hand, but does not
  // reload until it is taken out again.
  const WeaponProceduralGambit* weapon = weapon_.get();
  return weapon && weapon->weaponType == WeaponType::Shooter &&
         weapon->sceneObject().activeInHierarchy() &&
         weapon->GetComponent<WeaponShooter>() != nullptr;
}

void gc_AmmoManager::Update() {
  if (!_currentWeapon || isEquipping || InventoryOpen()) return;
  // With an empty reserve neither path below starts a reload.
  if (currentWeaponTotalAmmo <= 0) return;
  GambitFPSController* player = GambitFPSController::Instance.get();
  if (player && player->Inputs.reloadInput && !isReloading &&
      currentWeaponCurrentAmmo < currentWeaponCapacity && FirearmInHand())
    ReloadCurrentWeapon();
  // When the request above has just reloaded, the magazine is no longer 0, so this branch does not
  // start a second reload in the same update.
  gc_StateManager* states = gc_StateManager::Instance.get();
  if (states && states->currentWeaponState == WeaponState::Firing &&
      currentWeaponCurrentAmmo == 0) {
    // The state leaves Firing even if a reload already runs; only the reload itself is held back
    // by isReloading.
    states->currentWeaponState = WeaponState::Reloading;
    if (!isReloading) ReloadCurrentWeapon();
  }
}

void gc_AmmoManager::ReloadCurrentWeapon() {
  // Cleared before the early return, so a call made during a weapon change drops the request and
  // does not keep it for later.
  if (GambitFPSController* player = GambitFPSController::Instance.get())
    player->Inputs.reloadInput = false;
  if (isEquipping) return;
  WeaponProceduralGambit* weapon = weapon_.get();
  WeaponShooter* shooter = weapon ? weapon->GetComponent<WeaponShooter>() : nullptr;
  if (shooter && shooter->weaponSoundProperties.reloadSound)
    shooter->weaponSoundProperties.PlayAudio(shooter->weaponSoundProperties.reloadSound, false,
                                             weapon->transform().position());
  // The cartridges move before the motion starts, so the counts and the HUD show the refilled
  // magazine while the weapon is still reloading.
  ReloadAmmo();
  if (!weapon || weapon->weaponType == WeaponType::Melee) return;
  ProceduralReload& reload = weapon->reloadProperties;
  if (reload._ReloadType == AnimationType::Animation)
    reload.StartAnimationReloading(*weapon);
  else
    reload.StartProceduralReloading(*weapon, weapon->swayProperties);
}

// A result of 0 has two meanings: with 1 cartridge the shot is taken and 0 comes back, and the
// next call finds the magazine empty and returns 0 without a shot.
int gc_AmmoManager::ReduceAmmo() {
  Shoot* record = currentWeaponShooterProperties();
  if (currentWeaponCurrentAmmo < 1) {
    SetAmmoUI();
    return 0;
  }
  if (!InfiniteAmmoActive()) --currentWeaponCurrentAmmo;
  if (record) record->currentAmmo = currentWeaponCurrentAmmo;
  SetAmmoUI();
  return currentWeaponCurrentAmmo;
}

// GetCurrentAmmo has already charged the reserve and its record; this stores the magazine half of
// the same move.
int gc_AmmoManager::ReloadAmmo() {
  currentWeaponCurrentAmmo = GetCurrentAmmo();
  if (Shoot* record = currentWeaponShooterProperties())
    record->currentAmmo = currentWeaponCurrentAmmo;
  SetAmmoUI();
  return currentWeaponCurrentAmmo;
}

// Not a plain read: a call lowers the reserve but leaves storing the returned magazine to the
// caller, as ReloadAmmo does. Calling it alone takes cartridges without loading them.
int gc_AmmoManager::GetCurrentAmmo() {
  const int magazine = currentWeaponCurrentAmmo;
  const int missing = currentWeaponCapacity - magazine;
  if (missing == 0) return magazine;
  // A magazine holding more than it should (a capacity lowered under it) keeps its cartridges:
  // there is nothing to refill, and emptying it would throw them away.
  if (missing < 0) return magazine;
  // A negative magazine is set back to empty and takes nothing from the reserve in this call.
  if (magazine < 0) return 0;
  // Takes what is missing or what is left, whichever is less. With a capacity of 30, a magazine of
  // 12 and a reserve of 10, 18 are missing and 10 are taken, giving 22 and 0. The lower bound
  // keeps a negative reserve from draining the magazine.
  const int taken = std::clamp(std::min(missing, currentWeaponTotalAmmo), 0, missing);
  currentWeaponTotalAmmo -= taken;
  if (Shoot* record = currentWeaponShooterProperties()) record->totalAmmo = currentWeaponTotalAmmo;
  return magazine + taken;
}

void gc_AmmoManager::SetAmmoUI() {
  if (Text* text = currentWeaponCurrentAmmoText.get())
    text->text = std::to_string(currentWeaponCurrentAmmo);
  if (Text* text = currentWeaponTotalAmmoText.get())
    text->text = std::to_string(currentWeaponTotalAmmo);
}

GHAST_REGISTER_COMPONENT(gc_AmmoManager) {
  type.Field("currentWeaponImage", &gc_AmmoManager::currentWeaponImage);
  type.Field("currentWeaponCurrentAmmoText", &gc_AmmoManager::currentWeaponCurrentAmmoText);
  type.Field("currentWeaponTotalAmmoText", &gc_AmmoManager::currentWeaponTotalAmmoText);
  type.Field("WeaponHUD", &gc_AmmoManager::WeaponHUD);
  type.Field("_currentWeapon", &gc_AmmoManager::_currentWeapon);
  type.Field("currentWeaponCurrentAmmo", &gc_AmmoManager::currentWeaponCurrentAmmo);
  type.Field("currentWeaponCapacity", &gc_AmmoManager::currentWeaponCapacity);
  type.Field("currentWeaponTotalAmmo", &gc_AmmoManager::currentWeaponTotalAmmo);
  type.Field("isReloading", &gc_AmmoManager::isReloading);
  type.Field("isEquipping", &gc_AmmoManager::isEquipping);
  type.Field("isThrowing", &gc_AmmoManager::isThrowing);
  type.Method("ReduceAmmo", &gc_AmmoManager::ReduceAmmo);
  type.Method("ReloadCurrentWeapon", &gc_AmmoManager::ReloadCurrentWeapon);
  type.Method("ReloadAmmo", &gc_AmmoManager::ReloadAmmo);
  type.Method("GetCurrentAmmo", &gc_AmmoManager::GetCurrentAmmo);
  type.Method("SetAmmoUI", &gc_AmmoManager::SetAmmoUI);
}

}  // namespace ghast
