list(APPEND GHAST_PLATFORM_SOURCES
  platform/prefs/DataDirectory.cpp
  platform/prefs/PreferenceStore.cpp
)
