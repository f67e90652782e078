# Player, camera and input: the input record and the touch controls, the first-person
# controller with its health and movement records, the camera with its head bob, the health
# display and the death camera, and small camera-facing props.
list(APPEND GHAST_GAME_SOURCES
  player/AnimatedBob.cpp
  player/BobState.cpp
  player/ButtonInput.cpp
  player/CameraController.cpp
  player/DeathGambit.cpp
  player/GambitFPSController.cpp
  player/GambitFPSInputs.cpp
  player/Locomotion.cpp
  player/LookAtCamera.cpp
  player/MinimapIcon.cpp
  player/PlayerHealth.cpp
  player/PostProcessCamera.cpp
  player/RotateVector.cpp
  player/SimpleRotation.cpp
  player/TouchCameraInput.cpp
  player/UniversalBob.cpp
  player/gc_PlayerHealthManager.cpp
)
