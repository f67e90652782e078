/*
 * Checks how a behaviour type is held to one usable instance, in two forms. PlayManager is reached
 * through an Instance() call that creates the object when none exists, while AudioManager holds a
 * static reference and removes later copies as they are created. The outcome is read from the
 * returned pointers, the scene an object sits in and the log that the test world captures.
 */
#include <gtest/gtest.h>

#include "core/AudioManager.h"
#include "core/PlayManager.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

// Counted once per refused read below, so two reads after the shutdown give 2.
constexpr const char* kShutdownWarning =
    "[Singleton] Instance 'PlayManager' already destroyed on application quit. Won't create "
    "again - returning null.";

TEST(SingletonTest, FirstReadCreatesAPersistentInstanceThatLaterReadsReturn) {
  TestWorld tw;
  tw->CreateScene("Level");
  PlayManager* first = PlayManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->sceneObject().name(), "(Singleton) PlayManager");
  EXPECT_EQ(first->sceneObject().scene(), &tw->persistentSet());
  EXPECT_TRUE(first->_isFirstPlay);
  // Another scene replaces the level; the instance stays.
  tw->UnloadScene(*tw->FindScene("Level"));
  tw->CreateScene("Next");
  EXPECT_EQ(PlayManager::Instance(), first);
}

TEST(SingletonTest, TwoPlacedInstancesAreReportedAndTheFirstIsUsed) {
  TestWorld tw;
  PlayManager* a = tw->CreateObject("A").AddComponent<PlayManager>();
  tw->CreateObject("B").AddComponent<PlayManager>();
  EXPECT_EQ(PlayManager::Instance(), a);
  EXPECT_TRUE(tw.log().Contains(
      LogLevel::Error,
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
      "Reopenning the scene might fix it."));
  EXPECT_EQ(PlayManager::Instance(), a);
  EXPECT_EQ(tw->FindObjectsOfType<PlayManager>().size(), 2u);  // nothing extra was destroyed
}

TEST(SingletonTest, APlacedInstanceDyingWithItsSceneShutsTheTypeDown) {
  TestWorld tw;
  Scene& level = tw->CreateScene("Level");
  tw->SetActiveScene(level);
  // The placed object stays in the level and not in the persistent set, so unloading the level
  // destroys it, and every later read in this test returns null.
  tw->CreateObject("Placed").AddComponent<PlayManager>();
  ASSERT_NE(PlayManager::Instance(), nullptr);
  tw->UnloadScene(level);
  EXPECT_EQ(PlayManager::Instance(), nullptr);
  EXPECT_EQ(tw.log().CountText(kShutdownWarning), 1u);
  // A fresh instance in a new scene does not revive the type.
  tw->SetActiveScene(tw->CreateScene("Next"));
  tw->CreateObject("Fresh").AddComponent<PlayManager>();
  EXPECT_EQ(PlayManager::Instance(), nullptr);
  EXPECT_EQ(tw.log().CountText(kShutdownWarning), 2u);
}

TEST(AudioManagerTest, ALaterCopyRemovesItselfAtCreation) {
  TestWorld tw;
  AudioManager* first = tw->CreateObject("Audio").AddComponent<AudioManager>();
  EXPECT_EQ(AudioManager::Instance.get(), first);
  EXPECT_EQ(first->sceneObject().scene(), &tw->persistentSet());
  SceneObject& copy = tw->CreateObject("Audio copy");
  // The plain reference dangles once the copy has destroyed itself, so from then on only this Ref
  // may be examined; it tests false when its object is gone.
  Ref<SceneObject> copyRef = &copy;
  copy.AddComponent<AudioManager>();
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(AudioManager::Instance.get(), first);
}

}  // namespace
}  // namespace ghast::testing
