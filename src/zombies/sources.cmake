# Zombies and waves: health, damage and headshots, the animation-state behaviours, the state
# manager with its records (senses, movement, attacks, feeding), food sources, sound lures,
# waves and spawn points.
list(APPEND GHAST_GAME_SOURCES
  zombies/AIDamageRegion.cpp
  zombies/AudioTarget.cpp
  zombies/DrawGizmos.cpp
  zombies/GhastZombieFood.cpp
  zombies/GhastZombieHealth.cpp
  zombies/GhastZombieSFX.cpp
  zombies/GhastZombieStateManager.cpp
  zombies/Headshot.cpp
  zombies/Healthbar.cpp
  zombies/OffMeshLinkIdentifier.cpp
  zombies/OffmeshLinksAreas.cpp
  zombies/PlaySoundScript.cpp
  zombies/ShooterAI_MotionToggle.cpp
  zombies/SpawnHelper.cpp
  zombies/TargetsToDetect.cpp
  zombies/ToggleZombieMotion.cpp
  zombies/Wave.cpp
  zombies/WaveSoundProperties.cpp
  zombies/WaveSpawnPoint.cpp
  zombies/WaveSpawner.cpp
  zombies/WaypointsPath.cpp
  zombies/ZombieAttack.cpp
  zombies/ZombieAttackBehaviour.cpp
  zombies/ZombieChaseTargetBehaviour.cpp
  zombies/ZombieEatingBehaviour.cpp
  zombies/ZombieIdleBehaviour.cpp
  zombies/ZombieLocomotionBehaviour.cpp
  zombies/ZombieOffMeshBehaviour.cpp
  zombies/ZombiePatrolBehaviour.cpp
  zombies/ZombieSightBehaviour.cpp
  zombies/ZombieTurnOnSpot.cpp
)
