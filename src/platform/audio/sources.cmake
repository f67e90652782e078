list(APPEND GHAST_PLATFORM_SOURCES
  platform/audio/AudioClip.cpp
  platform/audio/AudioDecoder.cpp
  platform/audio/AudioListener.cpp
  platform/audio/AudioMixer.cpp
  platform/audio/AudioMixerGroup.cpp
  platform/audio/AudioSource.cpp
  platform/audio/AudioSystem.cpp
  platform/audio/SdlAudioDevice.cpp
  platform/audio/VoiceMixer.cpp
)
