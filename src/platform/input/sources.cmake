list(APPEND GHAST_PLATFORM_SOURCES
  platform/input/Input.cpp
  platform/input/InputSystem.cpp
  platform/input/KeyCode.cpp
)
