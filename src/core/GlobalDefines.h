#pragma once

namespace ghast {

// The preference-store keys of the player's settings. The sound and music keys double as the
// names of the mixers' exposed volume parameters.
struct GlobalDefines {
  static constexpr const char* KEY_PLAYER_GOLD = "KEY_PLAYER_GOLD";
  static constexpr const char* KEY_PLAYER_BEST_COUNT = "KEY_PLAYER_BEST_COUNT";
  static constexpr const char* KEY_SOUND = "SoundVol";
  static constexpr const char* KEY_MUSIC = "MusicVol";
  static constexpr const char* KEY_SENSITIVITY = "LookSensitivity";
  static constexpr const char* KEY_POSTPROCESSING = "PostProcessing";
  static constexpr const char* KEY_QUAILITY = "Quality";
};

}  // namespace ghast
