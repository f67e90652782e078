# Level outcome: the win and game-over handlers, slow motion, the score keeper.
list(APPEND GHAST_GAME_SOURCES
  outcome/GameOver.cpp
  outcome/GameWin.cpp
  outcome/InGameScore.cpp
  outcome/ScoreManager.cpp
  outcome/ScoreToGive.cpp
  outcome/ScreenFade.cpp
  outcome/TimeManager.cpp
  outcome/WinTrigger.cpp
)
