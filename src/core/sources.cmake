# Game core and scene flow.
list(APPEND GHAST_GAME_SOURCES
  core/GameInfo.cpp
)
