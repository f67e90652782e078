list(APPEND GHAST_PLATFORM_SOURCES
  platform/window/GameWindow.cpp
  platform/window/SdlEventPump.cpp
  platform/window/SdlKeyMap.cpp
)
