# Weapons, items and powerups: the firearm's feel and its projectiles (aim, sway, muzzle flash,
# sounds, impact effects, pooled bullets, shell casings) and the ammunition manager.
list(APPEND GHAST_GAME_SOURCES
  weapons/AddForceToRigidbodies.cpp
  weapons/IronSight.cpp
  weapons/MuzzleFlash.cpp
  weapons/Pool.cpp
  weapons/ShellCollision.cpp
  weapons/Shoot.cpp
  weapons/WeaponProjectile.cpp
  weapons/WeaponShake.cpp
  weapons/WeaponSounds.cpp
  weapons/WeaponSway.cpp
  weapons/gc_AmmoManager.cpp
  weapons/hitInfo.cpp
)
