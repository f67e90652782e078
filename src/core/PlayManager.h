#pragma once

#include <string>

#include "core/Singleton.h"

namespace ghast {

// The run-wide flags of one launch, made on demand (the title screen reads Instance when it is
// created) and persistent from then on. Scenes never place one.
class PlayManager : public Singleton<PlayManager> {
 public:
  bool _isDemoBarOn = false;
  bool _isBackgroundOn = false;
  // True from launch until the title screen's first intro has played.
  bool _isFirstPlay = true;
  int medalCount = 0;
  bool _isButtonDown = false;

  // Makes sure the instance exists; does nothing else.
  void InIt() {}
  // A scene change without the loading screen: loads `sceneName` asynchronously in single mode
  // and lets it take over as soon as it is ready. The current scene runs until then.
  void SceneLoad(const std::string& sceneName);
};

}  // namespace ghast
