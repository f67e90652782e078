/*
 * Drives the end of a level, lost or won, and checks what the player sees and what is saved. One
 * fixture assembles the needed objects by hand, so a test can remove the wallet or the game
 * manager; the other instantiates the content templates and enters through real player damage. In
 * both, a call on a handler shows its screen at once, and stepping the world then moves the fades
 * forward. A win also runs the game-over sequence, so tests of winning expect both screens.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoinManager.h"
#include "core/GameManager.h"
#include "outcome/GameOver.h"
#include "outcome/GameWin.h"
#include "outcome/WinTrigger.h"
#include "platform/content/AssetCache.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/BlurEffect.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "player/CameraController.h"
#include "player/GambitFPSController.h"
#include "player/gc_PlayerHealthManager.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

// A level's end objects as the HUD template lays them out: the play HUD groups, the two bars,
// both screens, the first-person camera with its blur, and the handlers on the HUD root.
class LevelEndTest : public ::testing::Test {
 protected:
  // The screens, bars and camera are created before the handlers that work on them, and a frame
  // then runs so that the handlers have started before a test body begins.
  LevelEndTest() {
    wallet = tw->CreateObject("CoinManager").AddComponent<CoinManager>();
    manager = tw->CreateObject("GameManager").AddComponent<GameManager>();
    for (const char* name : {"HUD", "Crosshair", "ScreenVignett"})
      hudGroups.push_back(tw->CreateObject(name).AddComponent<CanvasGroup>());
    for (const char* name : {"HealthSlider", "DamageSlider"})
      tw->CreateObject(name).AddComponent<Image>();
    winScreen = &tw->CreateObject("GameWin");
    winScreen->AddComponent<CanvasGroup>();
    loseScreen = &tw->CreateObject("GameOver");
    loseScreen->AddComponent<CanvasGroup>();
    tw->CreateObject("ButtonRetry");
    SceneObject& camera = tw->CreateObject("FPS Camera");
    camera.AddComponent<CameraController>();
    blur = camera.AddComponent<BlurEffect>();
    // Off at the start, so that finding it enabled later proves the end sequence switched it on.
    blur->SetEnabled(false);

    SceneObject& hud = tw->CreateObject("HUD Root");
    hud.AddComponent<gc_PlayerHealthManager>();
    win = hud.AddComponent<GameWin>();
    lose = tw->CreateObject("GameOver Handler").AddComponent<GameOver>();
    tw.StepFrames(1);
  }

  // Takes the object itself and not its name, because a hidden screen is inactive and a lookup by
  // name does not return it.
  static float Alpha(SceneObject* screen) { return screen->GetComponent<CanvasGroup>()->alpha; }

  TestWorld tw;
  CoinManager* wallet = nullptr;
  GameManager* manager = nullptr;
  std::vector<CanvasGroup*> hudGroups;
  SceneObject* winScreen = nullptr;
  SceneObject* loseScreen = nullptr;
  BlurEffect* blur = nullptr;
  GameWin* win = nullptr;
  GameOver* lose = nullptr;
};

TEST_F(LevelEndTest, BothScreensStartHiddenAndTransparent) {
  EXPECT_EQ(GameWin::Instance.get(), win);
  EXPECT_EQ(GameOver::Instance.get(), lose);
  for (SceneObject* screen : {winScreen, loseScreen}) {
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(Alpha(screen), 0.0f);
  }
  EXPECT_EQ(lose->RestartText.get(), tw->Find("ButtonRetry"));
}

TEST_F(LevelEndTest, GameOverFadesItsScreenInOverASecondAndEndsTheGame) {
  // Puts the game into play first, so that the GameOver state seen below comes from the handler.
  manager->StartGame();
  tw.StepFrames(1);
  lose->EnableGameOver();
  EXPECT_TRUE(lose->isGameOver);
  EXPECT_TRUE(loseScreen->activeSelf());
  EXPECT_TRUE(blur->enabled());
  EXPECT_EQ(manager->gameState(), GameState::GameOver);
  EXPECT_EQ(Alpha(loseScreen), 0.0f);  // the first frame of the fade leaves it as it was

  // Ten frames at 60 per second are about 0.17 s, well inside the one-second fade, so the alpha
  // must lie strictly between its ends. The further second takes it past the end.
  tw.StepFrames(10);
  const float early = Alpha(loseScreen);
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 1.0f);
  tw.StepSeconds(1.0);
  EXPECT_GT(Alpha(loseScreen), 0.99f);
  EXPECT_FALSE(winScreen->activeSelf());
}

TEST_F(LevelEndTest, GameOverWithoutAGameManagerStillShowsItsScreen) {
  // DestroyNow removes the manager before the handler runs, so the handler meets a missing manager
  // and must neither stop early nor log an error.
  tw->DestroyNow(&manager->sceneObject());
  lose->EnableGameOver();
  EXPECT_TRUE(loseScreen->activeSelf());
  EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
}

TEST_F(LevelEndTest, WinningShowsBothScreensPaysTheRewardAndUnlocksTheLevel) {
  win->CoinsToGive = 120;
  win->GemsToGive = 3;
  win->LevelCount = 3;
  win->EnableGameWin();
  EXPECT_TRUE(winScreen->activeSelf());
  EXPECT_TRUE(loseScreen->activeSelf());  // the HUD hiding runs the game-over sequence too
  EXPECT_TRUE(blur->enabled());
  EXPECT_EQ(wallet->Coins(), 120);
  EXPECT_EQ(wallet->Gems(), 3);
  EXPECT_EQ(tw->prefs().GetInt("COINS", 0), 120);
  // The call pays the reward at once but leaves the unlock to the frames that follow.
  EXPECT_FALSE(tw->prefs().HasKey("Level3"));

  tw.StepFrames(1);  // the frame of the win
  EXPECT_EQ(tw->prefs().GetInt("Level3", 0), 1);
  // Removing the key separates a single write from a repeated one: it comes back only because each
  // frame after the win stores it again.
  tw->prefs().DeleteKey("Level3");
  tw.StepFrames(1);  // and every frame after it
  EXPECT_EQ(tw->prefs().GetInt("Level3", 0), 1);

  // Leaves half a second beyond the one-second fade, so both screens are nearly opaque and the HUD
  // groups nearly clear.
  tw.StepSeconds(1.5);
  EXPECT_GT(Alpha(winScreen), 0.99f);
  EXPECT_GT(Alpha(loseScreen), 0.99f);
  for (CanvasGroup* group : hudGroups) EXPECT_LT(group->alpha, 0.01f);
}

// Every entry of the player pays again and restarts both fades; anything else entering is
// ignored.
TEST_F(LevelEndTest, TheWinVolumeEnteredTwicePaysTwice) {
  win->CoinsToGive = 50;
  win->GemsToGive = 2;
  SceneObject& volume = tw->CreateObject("Exit");
  volume.AddComponent<BoxCollider>()->isTrigger = true;
  WinTrigger* trigger = volume.AddComponent<WinTrigger>();
  SceneObject& player = tw->CreateObject("Player");
  player.SetTag("Player");
  Collider& playerBody = *player.AddComponent<BoxCollider>();
  Collider& crate = *tw->CreateObject("Crate").AddComponent<BoxCollider>();

  // The crate has a collider but not the Player tag, so it must not start the win.
  trigger->OnTriggerEnter(crate);
  EXPECT_FALSE(win->isGameWin);
  trigger->OnTriggerEnter(playerBody);
  tw.StepSeconds(0.5);
  const float halfway = Alpha(winScreen);
  trigger->OnTriggerEnter(playerBody);
  // There is no guard against a second win: 2 x 50 coins and 2 x 2 gems are paid.
  EXPECT_EQ(wallet->Coins(), 100);
  EXPECT_EQ(wallet->Gems(), 4);
  tw.StepFrames(3);
  // The second fade starts from where the first one was, so the alpha never drops.
  EXPECT_GE(Alpha(winScreen), halfway);
}

TEST_F(LevelEndTest, WinningWithoutAWalletSkipsTheReward) {
  // With the wallet gone there is nothing to receive the 10 coins, and the absent key shows that
  // they were not stored by another route either.
  tw->DestroyNow(&wallet->sceneObject());
  win->CoinsToGive = 10;
  win->EnableGameWin();
  EXPECT_TRUE(winScreen->activeSelf());
  EXPECT_FALSE(tw->prefs().HasKey("COINS"));
}

// The level as content builds it: the player and HUD templates, a game-state manager, a floor.
class TemplateLevelTest : public ::testing::Test {
 protected:
  // Scaled to 1 in height and centred at -0.5, a unit box has its top at y = 0, which gives the
  // player ground to stand on. Two frames let the instantiated templates start up.
  TemplateLevelTest() {
    manager = tw->CreateObject("GameManager").AddComponent<GameManager>();
    SceneObject& floor = tw->CreateObject("Floor");
    floor.transform().SetLocalScale({40, 1, 40});
    floor.transform().SetLocalPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>();
    for (const char* path : {"templates/Player.json", "templates/HUD.json"}) {
      std::string problem;
      auto made = AssetCache::Of(tw.world()).Load<Template>(path, problem);
      // ASSERT macros return from the function and cannot be used in a constructor, so a failed
      // load is recorded here and the check below keeps the null result from being dereferenced.
      EXPECT_TRUE(made) << problem;
      if (made) Instantiate(tw.world(), *made);
    }
    tw.StepFrames(2);
  }
  // Looks the screen up by name, so it must be active: a hidden one is not found and the null
  // result would be dereferenced.
  float Alpha(const char* screen) { return tw->Find(screen)->GetComponent<CanvasGroup>()->alpha; }

  TestWorld tw;
  GameManager* manager = nullptr;
};

TEST_F(TemplateLevelTest, ThePlayersDeathFadesInTheGameOverScreenAndEndsTheGame) {
  ASSERT_NE(GameOver::Instance.get(), nullptr);
  ASSERT_NE(GambitFPSController::Instance.get(), nullptr);
  EXPECT_EQ(tw->Find("GameOver"), nullptr) << "hidden until the level ends";
  EXPECT_EQ(manager->gameState(), GameState::Playing);

  // One hit large enough to kill. The frame after it lets the death reach the game-over handler
  // before the state is read.
  GambitFPSController::Instance->Health.OnDamage(1000);
  tw.StepFrames(1);
  EXPECT_EQ(manager->gameState(), GameState::GameOver);
  ASSERT_NE(tw->Find("GameOver"), nullptr);
  // Samples are taken one frame, about 0.5 s and about 1.5 s after the hit; strict increases
  // between them show a gradual fade and not a jump.
  const float start = Alpha("GameOver");
  tw.StepSeconds(0.5);
  const float halfway = Alpha("GameOver");
  tw.StepSeconds(1.0);
  EXPECT_LT(start, halfway);
  EXPECT_LT(halfway, Alpha("GameOver"));
  EXPECT_GT(Alpha("GameOver"), 0.99f);
  EXPECT_EQ(tw->Find("GameWin"), nullptr);
  const auto* blur = GameOver::Instance->fpsCam->sceneObject().GetComponent<BlurEffect>();
  ASSERT_NE(blur, nullptr);
  EXPECT_TRUE(blur->enabled());
  EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
}

TEST_F(TemplateLevelTest, AWinShowsTheWinScreenOverTheGameOverScreen) {
  ASSERT_NE(GameWin::Instance.get(), nullptr);
  GameWin::Instance->EnableGameWin();
  tw.StepSeconds(1.5);
  EXPECT_GT(Alpha("GameWin"), 0.99f);
  EXPECT_GT(Alpha("GameOver"), 0.99f);
  EXPECT_LT(tw->Find("HUD")->GetComponent<CanvasGroup>()->alpha, 0.01f);
  // The win has no state of its own here: the game-over sequence it runs leaves the manager in
  // GameOver.
  EXPECT_EQ(manager->gameState(), GameState::GameOver);
}

}  // namespace
}  // namespace ghast::testing
