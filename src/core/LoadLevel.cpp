/*
 * Picks the scene to open at creation, by whether the "Started" key exists, then opens it through
 * the loading screen, either after a delay or when Play is called. The choice is made in OnCreate
 * so that it is ready before Start can schedule Play.
 */
#include "core/LoadLevel.h"

#include "core/LoadingScreenManager.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"
#include "platform/scenes/SceneManager.h"

namespace ghast {

// Overwrites nextScene on both paths, so a value given to that registered field does not survive
// creation. Only the key's presence counts, not its value.
void LoadLevel::OnCreate() {
  PreferenceStore& store = world().prefs();
  if (!store.HasKey("Started")) {
    nextScene = introScene;
    store.SetInt("Started", 1);
    // On disk before anything else happens, so a crash in the intro does not replay it.
    store.Save();
  } else {
    nextScene = sceneToLoad;
  }
}

void LoadLevel::Start() {
  // Without autoLoad nothing is scheduled and the scene waits for a call to Play.
  if (autoLoad) Invoke([this] { Play(); }, autoLoadDelay);
}

void LoadLevel::Play() { LoadingScreenManager::LoadScene(nextScene); }

Routine LoadLevel::LoadYourAsyncScene() {
  co_await Wait(2.0);
  auto operation = SceneManager::Of(world()).LoadSceneAsync(nextScene);
  if (!operation) co_return;
  // A failed load ends the loop as well as a finished one; slider and text are each optional and
  // looked up again every frame.
  while (!operation->isDone() && !operation->failed()) {
    if (Slider* s = slider.get()) s->SetValue(operation->progress());
    if (Text* t = loadingText.get()) t->text = LoadingScreenManager::ProgressText(operation->progress());
    co_await NextFrame();
  }
}

GHAST_REGISTER_COMPONENT(LoadLevel) {
  type.Field("autoLoad", &LoadLevel::autoLoad);
  type.Field("autoLoadDelay", &LoadLevel::autoLoadDelay);
  type.Field("sceneToLoad", &LoadLevel::sceneToLoad);
  type.Field("introScene", &LoadLevel::introScene);
  type.Field("slider", &LoadLevel::slider);
  type.Field("loadingText", &LoadLevel::loadingText);
  type.Field("nextScene", &LoadLevel::nextScene);
  type.Method("Play", &LoadLevel::Play);
}

}  // namespace ghast
