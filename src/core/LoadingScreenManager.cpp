/*
 * Carries a scene name across a scene change and loads that scene behind a progress display.
 * LoadScene stores the name in the world's statics and opens the loading scene; the component
 * there reads it in Start and runs LoadAsync, which updates slider and text each frame until the
 * load finishes or fails. StartOperation and DoneLoading form a separate pair for a load that the
 * caller polls, and the two fades animate the overlay's alpha.
 */
#include "core/LoadingScreenManager.h"

#include <fmt/format.h>

#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"
#include "platform/scenes/SceneManager.h"
#include "platform/tween/Tweens.h"

namespace ghast {
namespace {

// Kept per world rather than in the component, because the name is written before the loading
// scene's component starts.
struct LoadingStatics {
  std::string sceneToLoad;
};

// Either widget may be null, so a loading screen can have a bar, a text, both or neither.
void ShowProgress(Slider* slider, Text* text, float progress) {
  if (slider) slider->SetValue(progress);
  if (text) text->text = LoadingScreenManager::ProgressText(progress);
}

}  // namespace

std::string LoadingScreenManager::ProgressText(float progress) {
  // Rounds to one decimal, so 0.9996 already reads "100.0%" before the load is complete.
  return fmt::format("{:.1f}%", progress * 100.0f);
}

std::string& LoadingScreenManager::sceneToLoad() {
  return World::Current()->Statics<LoadingStatics>().sceneToLoad;
}

void LoadingScreenManager::LoadScene(const std::string& levelName) {
  World* world = World::Current();
  if (!world) return;
  SceneManager& scenes = SceneManager::Of(*world);
  scenes.backgroundLoadingPriority = ThreadPriority::High;
  // The name has to be stored before the loading scene opens, since Start reads it there. An empty
  // name would open the loading scene and leave it there, as Start returns at once.
  sceneToLoad() = levelName;
  scenes.LoadScene(loadingSceneIndex);
}

void LoadingScreenManager::Start() {
  if (sceneToLoad().empty()) return;  // opened directly: the overlay and nothing else
  if (Image* overlay = fadeOverlay.get()) overlay->sceneObject().SetActive(true);
  // Read before the wanted scene starts loading, while the active scene is still the one this
  // screen belongs to.
  currentScene = SceneManager::Of(world()).GetActiveScene().name();
  StartRoutine(LoadAsync(sceneToLoad()));
}

// Takes the name by value: the routine outlives the call that started it, and its own copy stays
// intact across the wait even if another LoadScene call replaces the stored name.
Routine LoadingScreenManager::LoadAsync(std::string levelNum) {
  co_await Wait(2.0);
  auto load = SceneManager::Of(world()).LoadSceneAsync(levelNum, LoadSceneMode::Single);
  if (!load) co_return;  // unknown scene: the engine said so; the screen stays without progress
  // Lets the level take over by itself once loaded; StartOperation does the opposite for Single
  // loads.
  load->allowSceneActivation = true;
  while (!load->isDone() && !load->failed()) {
    ShowProgress(loadingSlider.get(), loadingText.get(), load->progress());
    co_await NextFrame();
  }
}

// Unlike LoadAsync, this starts the load at once, uses the component's own mode and priority, and
// keeps the operation for DoneLoading to query.
void LoadingScreenManager::StartOperation(const std::string& levelNum) {
  SceneManager& scenes = SceneManager::Of(world());
  scenes.backgroundLoadingPriority = loadThreadPriority;
  operation = scenes.LoadSceneAsync(levelNum, loadSceneMode);
  // A Single load would replace the current scene when it activates, so it is held until someone
  // sets allowSceneActivation on the operation. An Additive load is not held.
  if (operation && loadSceneMode == LoadSceneMode::Single) operation->allowSceneActivation = false;
}

bool LoadingScreenManager::DoneLoading() const {
  // False before StartOperation has been called, and also when it got no operation back.
  if (!operation) return false;
  if (loadSceneMode == LoadSceneMode::Additive) return operation->isDone();
  // A Single load is held before activation, so progress is tested instead of isDone: 0.89 is not
  // ready, 0.9 is.
  return operation->progress() >= 0.9f;
}

// Fades the scene in, not the overlay: alpha runs from its present value to 0. Unscaled time keeps
// the fade moving while game time is slowed or stopped.
void LoadingScreenManager::FadeIn() {
  Image* overlay = fadeOverlay.get();
  if (!overlay) return;
  Tweens::TweenFloat(
      *overlay, [overlay] { return overlay->color.a; },
      [overlay](float a) { overlay->color.a = a; }, 0.0f, fadeDuration)
      .SetUnscaledTime();
}

// The counterpart of FadeIn: alpha runs to 1 and the overlay covers the scene. Starting from the
// present alpha avoids a jump if it is partly faded.
void LoadingScreenManager::FadeOut() {
  Image* overlay = fadeOverlay.get();
  if (!overlay) return;
  Tweens::TweenFloat(
      *overlay, [overlay] { return overlay->color.a; },
      [overlay](float a) { overlay->color.a = a; }, 1.0f, fadeDuration)
      .SetUnscaledTime();
}

GHAST_REGISTER_COMPONENT(LoadingScreenManager) {
  type.Field("loadingText", &LoadingScreenManager::loadingText);
  type.Field("loadingSlider", &LoadingScreenManager::loadingSlider);
  type.Field("fadeOverlay", &LoadingScreenManager::fadeOverlay);
  type.Field("waitOnLoadEnd", &LoadingScreenManager::waitOnLoadEnd);
  type.Field("fadeDuration", &LoadingScreenManager::fadeDuration);
  type.Field("loadSceneMode", &LoadingScreenManager::loadSceneMode);
  type.Field("loadThreadPriority", &LoadingScreenManager::loadThreadPriority);
  type.Field("audioListener", &LoadingScreenManager::audioListener);
  type.Method("StartOperation", &LoadingScreenManager::StartOperation);
  type.Method("FadeIn", &LoadingScreenManager::FadeIn);
  type.Method("FadeOut", &LoadingScreenManager::FadeOut);
}

}  // namespace ghast
