/*
 * Keeps one weapon of the list in hand and runs changes of weapon as routines. Start, the inputs
 * read in Update and the public equip calls all lead to the same two steps: PutAway plays the
 * put-away motion and deactivates the object, TakeOut activates the next one, hands it to the
 * ammunition manager and plays its motion. Requests are dropped while Busy holds, and switching_
 * is raised before a routine is started. currentWeaponIndex keeps its value when a weapon is put
 * away; holstered_ tells the two cases apart.
 */
#include "kit/fps/WeaponHandler.h"

#include "kit/fps/Inventory.h"
#include "kit/fps/WeaponProceduralGambit.h"
#include "kit/fps/WeaponShooter.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"
#include "player/GambitFPSController.h"
#include "weapons/gc_AmmoManager.h"

namespace ghast {

// Returns null for an index out of range, an entry whose object is gone and a weapon without the
// component, so callers need only one test.
WeaponProceduralGambit* WeaponHandler::MotionOf(int index) const {
  if (index < 0 || index >= static_cast<int>(Weapons.size())) return nullptr;
  const Transform* weapon = Weapons[static_cast<std::size_t>(index)].WeaponObject.get();
  return weapon ? weapon->sceneObject().GetComponent<WeaponProceduralGambit>() : nullptr;
}

SceneObject* WeaponHandler::CurrentWeapon() const {
  if (holstered_ || currentWeaponIndex < 0 ||
      currentWeaponIndex >= static_cast<int>(Weapons.size()))
    return nullptr;
  Transform* weapon = Weapons[static_cast<std::size_t>(currentWeaponIndex)].WeaponObject.get();
  return weapon ? &weapon->sceneObject() : nullptr;
}

// The null test on the argument matters: without it, null would match the first entry whose object
// is gone and return that entry's id.
int WeaponHandler::GetWeaponID(Transform* weapon) const {
  for (const WeaponClassification& entry : Weapons)
    if (weapon && entry.WeaponObject.get() == weapon) return entry.Weapon_ID;
  return 0;
}

void WeaponHandler::Start() {
  if (Weapons.empty()) return;
  if (currentWeaponIndex < 0 || currentWeaponIndex >= static_cast<int>(Weapons.size()))
    currentWeaponIndex = 0;
  // Only the weapons not chosen are switched off here; the chosen one goes through TakeOut, which
  // also hands it to the ammunition manager.
  for (std::size_t i = 0; i < Weapons.size(); ++i)
    if (Transform* weapon = Weapons[i].WeaponObject.get())
      if (static_cast<int>(i) != currentWeaponIndex) weapon->sceneObject().SetActive(false);
  switching_ = true;
  StartRoutine(TakeOut(currentWeaponIndex));
}

// switching_ covers this class's own routines, the manager's flags cover motions started
// elsewhere, such as a reload. Without a manager only switching_ counts.
bool WeaponHandler::Busy() const {
  if (switching_) return true;
  const gc_AmmoManager* ammo = gc_AmmoManager::Instance.get();
  return ammo && (ammo->isEquipping || ammo->isReloading || ammo->isThrowing);
}

void WeaponHandler::Update() {
  const GambitFPSController* player = GambitFPSController::Instance.get();
  if (!player) return;
  // One switch per press: a held button or a turning wheel does not cycle through the list,
  // and a press that comes while a reload or another switch plays waits for it to end.
  const bool next = player->Inputs.nextWeaponInput;
  const bool previous = player->Inputs.previousWeaponInput;
  // Re-arming comes before the early return below, so an input let go during a reload is still
  // noticed.
  if (!next) nextArmed_ = true;
  if (!previous) previousArmed_ = true;
  // With the inventory open the weapons are changed through its slots, not these inputs.
  const Inventory* inventory = Inventory::Instance.get();
  if (Weapons.size() < 2 || Busy() || (inventory && inventory->inventoryIsOpen)) return;
  if (next && nextArmed_) {
    nextArmed_ = false;
    NextWeapon();
  } else if (previous && previousArmed_) {
    previousArmed_ = false;
    PreviousWeapon();
  }
}

void WeaponHandler::NextWeapon() {
  const int count = static_cast<int>(Weapons.size());
  if (count < 2 || Busy()) return;
  // Wraps at the end of the list: with three weapons, index 2 gives (2 + 1) % 3 = 0.
  SwitchTo((currentWeaponIndex + 1) % count);
}

void WeaponHandler::PreviousWeapon() {
  const int count = static_cast<int>(Weapons.size());
  if (count < 2 || Busy()) return;
  // Adding count first keeps the operand from going negative: with three weapons, index 0 gives (0
  // + 3 - 1) % 3 = 2, while -1 % 3 is -1 in C++.
  SwitchTo((currentWeaponIndex + count - 1) % count);
}

void WeaponHandler::EquipWeapon(int from_Weapon_ID, int to_Weapon_ID) {
  if (Busy()) return;
  const int count = static_cast<int>(Weapons.size());
  if (currentWeaponIndex < 0 || currentWeaponIndex >= count ||
      Weapons[static_cast<std::size_t>(currentWeaponIndex)].Weapon_ID != from_Weapon_ID)
    return;
  for (int i = 0; i < count; ++i)
    if (Weapons[static_cast<std::size_t>(i)].Weapon_ID == to_Weapon_ID) {
      // A weapon already in hand is not switched to itself, but a holstered one is; Switch then
      // skips PutAway and only takes it out.
      if (i != currentWeaponIndex || holstered_) SwitchTo(i);
      return;
    }
}

// The null test on CurrentWeapon() also proves the index is in range, so it must stay ahead of the
// indexing that follows it.
void WeaponHandler::UnequipCurrentWeapon(int id) {
  if (holstered_ || Busy() || CurrentWeapon() == nullptr ||
      Weapons[static_cast<std::size_t>(currentWeaponIndex)].Weapon_ID != id)
    return;
  switching_ = true;
  StartRoutine(PutAway());
}

void WeaponHandler::EquipCurrentWeapon(int id) {
  if (!holstered_ || Busy() || currentWeaponIndex < 0 ||
      currentWeaponIndex >= static_cast<int>(Weapons.size()) ||
      Weapons[static_cast<std::size_t>(currentWeaponIndex)].Weapon_ID != id)
    return;
  switching_ = true;
  StartRoutine(TakeOut(currentWeaponIndex));
}

void WeaponHandler::SwitchTo(int index) {
  switching_ = true;
  StartRoutine(Switch(index));
}

// The tween runs as a routine of the shooter itself, hence the test that its object is active.
void WeaponHandler::EndAim(int index) const {
  if (index < 0 || index >= static_cast<int>(Weapons.size())) return;
  const Transform* weapon = Weapons[static_cast<std::size_t>(index)].WeaponObject.get();
  WeaponShooter* shooter = weapon ? weapon->sceneObject().GetComponent<WeaponShooter>() : nullptr;
  if (shooter && shooter->sceneObject().activeInHierarchy())
    shooter->StartRoutine(shooter->ironSightProperties.tweenIronSight(false));
}

Routine WeaponHandler::Switch(int index) {
  if (!holstered_) co_await PutAway();
  co_await TakeOut(index);
}

Routine WeaponHandler::PutAway() {
  switching_ = true;
  EndAim(currentWeaponIndex);
  if (WeaponProceduralGambit* motion = MotionOf(currentWeaponIndex);
      motion && motion->sceneObject().activeInHierarchy()) {
    co_await WaitFor(motion->Unequip());
    // Looked up again: the weapon may have gone while it was being put away.
    if ((motion = MotionOf(currentWeaponIndex))) motion->sceneObject().SetActive(false);
  } else if (SceneObject* weapon = CurrentWeapon()) {
    weapon->SetActive(false);
  }
  // Set last, because CurrentWeapon() above returns null once this flag is up.
  holstered_ = true;
  switching_ = false;
}

// An index out of range leaves currentWeaponIndex and holstered_ alone and only drops switching_.
Routine WeaponHandler::TakeOut(int index) {
  switching_ = true;
  if (index >= 0 && index < static_cast<int>(Weapons.size())) {
    currentWeaponIndex = index;
    holstered_ = false;
    const WeaponClassification& entry = Weapons[static_cast<std::size_t>(index)];
    if (Transform* weapon = entry.WeaponObject.get()) {
      // Activation comes first: EndAim skips an inactive shooter, and Equip starts its routine on
      // this object.
      weapon->sceneObject().SetActive(true);
      WeaponProceduralGambit* motion = weapon->sceneObject().GetComponent<WeaponProceduralGambit>();
      if (gc_AmmoManager* ammo = gc_AmmoManager::Instance.get())
        ammo->Initialize(motion, entry.UIIcon);
      EndAim(index);
      if (motion) co_await WaitFor(motion->Equip());
    }
  }
  switching_ = false;
}

GHAST_REGISTER_COMPONENT(WeaponHandler) {
  type.Field("Weapons", &WeaponHandler::Weapons);
  type.Field("currentWeaponIndex", &WeaponHandler::currentWeaponIndex);
  type.Method("NextWeapon", &WeaponHandler::NextWeapon);
  type.Method("PreviousWeapon", &WeaponHandler::PreviousWeapon);
  type.Method("UnequipCurrentWeapon", &WeaponHandler::UnequipCurrentWeapon);
  type.Method("EquipCurrentWeapon", &WeaponHandler::EquipCurrentWeapon);
}

}  // namespace ghast
