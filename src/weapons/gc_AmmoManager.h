#pragma once

#include "platform/core/Color.h"
#include "platform/core/World.h"
#include "platform/reflection/AssetRef.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "weapons/Shoot.h"

namespace ghast {

class WeaponProceduralGambit;
class WeaponShooter;

// The ammunition keeper of a shooter level: the magazine, magazine size and reserve of the
// weapon in hand, shown on the weapon HUD. It takes one cartridge per shot, refills the
// magazine from the reserve on a reload and starts the reload, on the player's request or when
// the player keeps firing an empty firearm. It also carries the busy flags that the weapons'
// motions raise. Every change of the counts is written back to the firearm's shooter record at
// once, so the counts travel with the weapon; 0 <= magazine <= magazine size and the reserve
// never drops below 0.
class gc_AmmoManager : public Behaviour {
 public:
  // Unless set in the scene, found at creation: the objects named "CurrentWeaponImage",
  // "currentWeaponCurrentAmmoText", "currentWeaponTotalAmmoText" and "WeaponHUD".
  Ref<Image> currentWeaponImage;
  Ref<Text> currentWeaponCurrentAmmoText;
  Ref<Text> currentWeaponTotalAmmoText;
  Ref<CanvasGroup> WeaponHUD;
  Ref<Transform> _currentWeapon;
  int currentWeaponCurrentAmmo = 0;  // magazine
  int currentWeaponCapacity = 0;     // magazine size
  int currentWeaponTotalAmmo = 0;    // reserve
  static inline Ref<gc_AmmoManager> Instance;
  // Raised and cleared by the weapons' reload motions, their take-out and put-away motions and
  // the throwables carrier.
  bool isReloading = false;
  bool isEquipping = false;
  bool isThrowing = false;

  // The shooter record of the firearm in hand (the last firearm taken in hand), or null.
  Shoot* currentWeaponShooterProperties() const;
  // A weapon is taken in hand (also the level's first): shows its picture and, for a firearm,
  // takes over its counts; a melee weapon hides the counts.
  void Initialize(WeaponProceduralGambit* weapon, const AssetRef<Sprite>& sprite);
  // One shot: the magazine after it (unchanged and 0 when it was empty; unchanged while the
  // infinite-ammunition powerup runs).
  int ReduceAmmo();
  // The player's reload: clears the request; unless a weapon change plays, moves the cartridges
  // and starts the weapon's reload motion.
  void ReloadCurrentWeapon();
  // Refills the magazine from the reserve; returns the magazine.
  int ReloadAmmo();
  // The refilled magazine; takes the cartridges it needs from the reserve.
  int GetCurrentAmmo();
  // Writes the magazine and the reserve to the HUD texts.
  void SetAmmoUI();

  // Whether the infinite-ammunition powerup runs now.
  static bool InfiniteAmmoActive();

  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;

 private:
  bool FirearmInHand() const;
  static void SetAlpha(const Ref<Text>& text, const Color& colour, float alpha);

  Ref<WeaponProceduralGambit> weapon_;
  Ref<WeaponShooter> shooter_;
  Color currentAmmoColour_;
  Color totalAmmoColour_;
};

}  // namespace ghast
