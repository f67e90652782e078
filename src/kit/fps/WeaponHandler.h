#pragma once

#include <vector>

#include "kit/fps/WeaponClassification.h"
#include "platform/core/World.h"
#include "platform/routines/Routine.h"

namespace ghast {

class WeaponProceduralGambit;

// The player's weapon carrier: the list of weapons under the camera, one of them in hand. The
// next and previous weapon inputs (and the inventory's weapon slots) switch weapons: the weapon
// in hand runs out of any aim and is put away, the next one is taken out and handed to the
// ammunition manager. Nothing switches while a weapon is being taken out, put away or
// reloaded, or while something is thrown; the switch inputs also wait while the inventory is
// open.
class WeaponHandler : public Behaviour {
 public:
  std::vector<WeaponClassification> Weapons;
  // The entry in hand.
  int currentWeaponIndex = 0;

  void NextWeapon();
  void PreviousWeapon();
  // Switches from the weapon in hand (its id) to the weapon with the id `to_Weapon_ID`.
  void EquipWeapon(int from_Weapon_ID, int to_Weapon_ID);
  // Puts the weapon in hand away (if `id` is its id) and takes it out again.
  void UnequipCurrentWeapon(int id);
  void EquipCurrentWeapon(int id);
  // The id of the listed weapon whose object is `weapon`, or 0.
  int GetWeaponID(Transform* weapon) const;
  // The object of the weapon in hand; null while it is put away or the list is empty.
  SceneObject* CurrentWeapon() const;
  // A switch, put-away or take-out is under way.
  bool switching() const { return switching_; }

  void Start() override;
  void Update() override;

 private:
  bool Busy() const;
  WeaponProceduralGambit* MotionOf(int index) const;
  void SwitchTo(int index);
  Routine Switch(int index);
  Routine PutAway();
  Routine TakeOut(int index);
  void EndAim(int index) const;

  bool switching_ = false;
  bool holstered_ = false;
  // The switch input has been let go since it last switched.
  bool nextArmed_ = true;
  bool previousArmed_ = true;
};

}  // namespace ghast
