# The shooter kit's pieces the player reads: the noise sensor, the inventory's open flag and the
# on-screen movement stick.
list(APPEND GHAST_GAME_SOURCES
  kit/fps/Inventory.cpp
  kit/fps/JoystickInput.cpp
  kit/fps/gc_StateManager.cpp
)
# The shooter kit's weapon pieces: the firearm with its damage record and recoil spring, the
# weapon carrier, the weapons' procedural motion, the projectile pool and the crosshair.
list(APPEND GHAST_GAME_SOURCES
  kit/fps/BulletHits.cpp
  kit/fps/CrosshairProceduralGambit.cpp
  kit/fps/ProceduralReload.cpp
  kit/fps/ProjectilesPooler.cpp
  kit/fps/RecoilSpring.cpp
  kit/fps/WeaponClassification.cpp
  kit/fps/WeaponHandler.cpp
  kit/fps/WeaponProceduralGambit.cpp
  kit/fps/WeaponShooter.cpp
)
# The shooter kit's pieces the zombies reach: the armed enemies' health and attack records, the
# buildable barricades and the minimap's markers.
list(APPEND GHAST_GAME_SOURCES
  kit/fps/DynamicBarricades.cpp
  kit/fps/ShooterAIAttackBehaviour.cpp
  kit/fps/ShooterAIHealth.cpp
  kit/fps/ShooterAIStateManager.cpp
  kit/fps/gc_Minimap.cpp
)
