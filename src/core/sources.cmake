# Game core and scene flow: singletons and run state, wallet and kill counter, scene loading,
# the game-state manager.
list(APPEND GHAST_GAME_SOURCES
  core/Abc.cpp
  core/AudioManager.cpp
  core/CoinManager.cpp
  core/DontDestory.cpp
  core/GameInfo.cpp
  core/GameManager.cpp
  core/GlobalSettings.cpp
  core/InGameSound.cpp
  core/LoadEndLevel.cpp
  core/LoadLevel.cpp
  core/Loading.cpp
  core/LoadingScreenManager.cpp
  core/ModeSelector.cpp
  core/PlayManager.cpp
  core/ScriptableBool.cpp
  core/ScriptableFloat.cpp
  core/ScriptableInt.cpp
  core/ScriptableSceneObject.cpp
  core/ScriptableString.cpp
  core/Sound.cpp
  core/ZombieCount.cpp
)
