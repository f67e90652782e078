list(APPEND GHAST_PLATFORM_SOURCES
  platform/scenes/SceneManager.cpp
)
