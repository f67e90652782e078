list(APPEND GHAST_PLATFORM_SOURCES
  platform/routines/RoutineSystem.cpp
)
