#pragma once

#include <string>

#include "platform/core/World.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ghast {

// The boot scene's component: the first launch goes to the intro (and writes "Started" at
// once), every later launch to the regular first scene, both through the loading screen.
class LoadLevel : public Behaviour {
 public:
  bool autoLoad = false;
  float autoLoadDelay = 2.0f;  // seconds of game time before the automatic start
  std::string sceneToLoad;     // the regular first scene
  std::string introScene;      // the scene of the very first launch
  Ref<Slider> slider;
  Ref<Text> loadingText;
  std::string nextScene;

  void OnCreate() override;
  void Start() override;
  // Opens nextScene through the loading screen.
  void Play();
  // Loads nextScene in place, without the loading scene, showing progress on slider and text.
  Routine LoadYourAsyncScene();
};

}  // namespace ghast
