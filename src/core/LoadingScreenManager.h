#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/core/World.h"
#include "platform/routines/Routine.h"
#include "platform/scenes/AsyncOperation.h"
#include "platform/scenes/LoadSceneMode.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ghast {

// The loading screen: any code asks it for a scene by name; it switches to the small scene
// "Loading", which shows progress while the wanted scene loads behind it.
class LoadingScreenManager : public Behaviour {
 public:
  // The scene the loading screen opens next; kept for the launch and never cleared.
  static std::string& sceneToLoad();
  static inline const std::string loadingSceneIndex = "Loading";

  Ref<Text> loadingText;
  Ref<Slider> loadingSlider;
  Ref<Image> fadeOverlay;
  float waitOnLoadEnd = 0.25f;
  float fadeDuration = 0.25f;
  LoadSceneMode loadSceneMode = LoadSceneMode::Single;
  ThreadPriority loadThreadPriority = ThreadPriority::Low;
  Ref<AudioListener> audioListener;
  std::shared_ptr<AsyncOperation> operation;
  // The loading scene itself, taken when the screen starts.
  std::string currentScene;

  // Opens `levelName` through the loading screen: the asking scene finishes its frame, the
  // loading scene shows for at least 2 s of game time plus the load, then the level takes over.
  static void LoadScene(const std::string& levelName);
  // A load progress of 0 to 1 as the screens show it: 0.45 reads "45.0%".
  static std::string ProgressText(float progress);

  void Start() override;
  Routine LoadAsync(std::string levelNum);

  // Support operations the flow above does not use.
  void StartOperation(const std::string& levelNum);
  bool DoneLoading() const;
  void FadeIn();
  void FadeOut();
};

}  // namespace ghast
