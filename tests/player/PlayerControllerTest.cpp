/*
 * Runs a complete player rig on a floor and checks its setup, health, movement, jumping, death and
 * weapon drop. Tests feed input or call the health and controller methods, step frames, then read
 * the effects from the capsule, the shared state manager, the HUD and the game manager. Setup
 * happens in the first frame, so tests step at least once before they rely on it, except where a
 * value must be in place beforehand. Damage flows from the health record to the HUD and, at zero,
 * on to the death event, the game state and the death camera.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "core/GameManager.h"
#include "outcome/GameOver.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace ghast::testing {
namespace {

// A player on a floor with the HUD and a game-state manager, on frames as long as the physics
// step (the controller moves the capsule by the fixed step, so speeds read back exactly).
class PlayerControllerTest : public ::testing::Test {
 protected:
  // The rig is a member and already exists when this body runs. The floor, game manager and HUD
  // join it before any frame is stepped, so the player's first run finds them all.
  PlayerControllerTest() {
    MakeFloor(tw.world());
    game = tw->CreateObject("GameManager").AddComponent<GameManager>();
    // 50 frames a second is the same 0.02 s step that the world is built with.
    game->targetFrameRate = 50;
    hud = MakeHud(tw.world());
    diedToken = GambitFPSController::PlayerDied.Subscribe([this] { ++deaths; });
  }
  // The event is static and outlives the fixture, while the handler captures this. Leaving it
  // subscribed would make a later test's death write into a destroyed object.
  ~PlayerControllerTest() override { GambitFPSController::PlayerDied.Unsubscribe(diedToken); }

  PlayerHealth& health() { return rig.controller->Health; }
  // Leaves out the vertical part, so gravity does not count as movement.
  float HorizontalSpeed() const {
    const Vector3 v = rig.capsule->velocity();
    return glm::length(Vector2(v.x, v.z));
  }

  TestWorld tw{1, 0.02};
  InputSystem& input = InputOf(tw.world());
  GameManager* game = nullptr;
  gc_PlayerHealthManager* hud = nullptr;
  PlayerRig rig{tw.world()};
  int deaths = 0;
  EventToken diedToken = 0;
};

TEST_F(PlayerControllerTest, FirstRunSetsThePlayerUp) {
  tw.StepFrames(2);
  GambitFPSController& controller = *rig.controller;
  EXPECT_EQ(GambitFPSController::Instance.get(), &controller);
  EXPECT_EQ(controller.charController.get(), rig.capsule);
  EXPECT_EQ(controller._camera.get(), rig.view);
  EXPECT_EQ(controller.camController.get(), rig.camera);
  EXPECT_EQ(controller.Inputs.camController.get(), rig.camera);
  EXPECT_EQ(game->gameState(), GameState::Playing);
  EXPECT_EQ(health().currentHealth, 100);
  EXPECT_TRUE(health().DamageVignette);
  EXPECT_EQ(hud->maximumHealth, 100);
  EXPECT_EQ(hud->currentHealth, 100);
  EXPECT_FLOAT_EQ(rig.states->radiusWhileRunning, 3.0f);

  // The noise sensor rides on the player.
  SceneObject* sensor = rig.states->sensorCollider.get();
  ASSERT_TRUE(sensor);
  EXPECT_EQ(sensor->name(), "Awareness Sensor");
  EXPECT_EQ(sensor->tag(), "AwarenessTrigger");
  EXPECT_EQ(sensor->layer(), 13);
  EXPECT_EQ(sensor->transform().parent(), &rig.player->transform());
  EXPECT_TRUE(sensor->GetComponent<SphereCollider>()->isTrigger);
}

TEST_F(PlayerControllerTest, ARestoredHealthIsKept) {
  // Set before the first frame, when the setup would otherwise give a new player 100.
  health().currentHealth = 35;
  tw.StepFrames(1);
  EXPECT_EQ(health().currentHealth, 35);
  EXPECT_EQ(hud->currentHealth, 35);
}

TEST_F(PlayerControllerTest, FallsShorterThanTheTimerCostNothing) {
  tw.StepFrames(1);
  struct Case {
    float fallTime;
    int damage;
  };
  // From 2 seconds on, a fall costs 25 points a second with the fraction dropped: 2.99 s is 74.75
  // and costs 74. Below 2 seconds it is free, so 1.9 s costs 0 and not 47.
  for (const Case& c : {Case{1.9f, 0}, Case{2.0f, 50}, Case{3.0f, 75}, Case{2.99f, 74}}) {
    SCOPED_TRACE(c.fallTime);
    health().currentHealth = 100;
    tw.log().Clear();
    health().CalculateFallDamage(c.fallTime);
    EXPECT_EQ(health().currentHealth, 100 - c.damage);
    // A fall without damage must not write the message either.
    EXPECT_EQ(tw.log().ContainsText("Fall Damage : " + std::to_string(c.damage)), c.damage > 0);
  }
}

TEST_F(PlayerControllerTest, AHealthKitIsAddedAfterBringingHealthIntoRange) {
  tw.StepFrames(1);
  struct Case {
    int before;
    int kit;
    int after;
  };
  // Health is limited to 0 to 100 before the kit is added, not after: 120 becomes 100 and then
  // 110, -5 becomes 0 and then 50, and 80 with a kit of 50 ends at 130.
  for (const Case& c : {Case{80, 50, 130}, Case{120, 10, 110}, Case{-5, 50, 50}}) {
    SCOPED_TRACE(c.before);
    health().currentHealth = c.before;
    rig.controller->HealthkitPickup(c.kit);
    EXPECT_EQ(health().currentHealth, c.after);
    EXPECT_EQ(hud->currentHealth, c.after);
  }
  tw.StepSeconds(3.2);
  // The last case left 50 of 100, and the wait gives the bar time to settle there.
  EXPECT_FLOAT_EQ(hud->HealthSlider->fillAmount(), 0.5f);
}

TEST_F(PlayerControllerTest, CrouchingWinsOverRunning) {
  GambitFPSInputs& inputs = rig.controller->Inputs;
  inputs.runButton = "Run";
  inputs.crouchButton = "Crouch";
  Locomotion& move = rig.controller->Locomotion;
  move.walkSpeed = 1.5f;
  move.crouchSpeed = 0.5f;
  tw.StepFrames(10);  // on the ground, still
  EXPECT_EQ(rig.states->currentPlayerState, PlayerStates::Idle);
  tw.StepFrames(1);
  EXPECT_FLOAT_EQ(rig.states->sensorRadius, 0.0f) << "standing still is silent";

  struct Case {
    const char* label;
    bool run;
    bool crouch;
    float speed;
    PlayerStates state;
    float height;
    float noise;
  };
  const Case cases[] = {
      {"walk", false, false, 1.5f, PlayerStates::Walking, 2.0f, 0.0f},
      {"run", true, false, 4.5f, PlayerStates::Running, 2.0f, 3.0f},
      {"crouch", false, true, 0.5f, PlayerStates::Crouching, 1.0f, 0.0f},
      {"run and crouch", true, true, 0.5f, PlayerStates::Crouching, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // W is held in each case, so the cases differ in the run and crouch keys alone.
    input.FeedKey(KeyCode::W, true);
    if (c.run) input.FeedKey(KeyCode::LeftShift, true);
    if (c.crouch) input.FeedKey(KeyCode::C, true);
    tw.StepFrames(30);  // the forward axis needs a third of a second to reach 1
    EXPECT_NEAR(HorizontalSpeed(), c.speed, 1e-3f);
    EXPECT_EQ(rig.states->currentPlayerState, c.state);
    EXPECT_FLOAT_EQ(rig.capsule->height, c.height);
    EXPECT_FLOAT_EQ(rig.states->sensorRadius, c.noise);
    // The 30 frames are 0.6 s, enough for the forward axis to fall back and the capsule to stand
    // up again, so no case inherits speed or height.
    input.ReleaseAll();
    tw.StepFrames(30);
  }
}

TEST_F(PlayerControllerTest, AJumpLeavesTheGroundOnceAndLandsForOneFrame) {
  rig.controller->Inputs.jumpButton = "Jump";
  tw.StepFrames(10);
  input.FeedKey(KeyCode::Space, true);
  // Runs of equal states, in order, with their lengths in frames.
  std::vector<std::pair<PlayerStates, int>> runs;
  // The key stays down for all 60 frames, 1.2 s, which is longer than the jump. A second jump
  // would show up as extra runs.
  for (int frame = 0; frame < 60; ++frame) {
    tw.StepFrames(1);
    const PlayerStates now = rig.states->currentPlayerState;
    if (runs.empty() || runs.back().first != now)
      runs.emplace_back(now, 1);
    else
      ++runs.back().second;
  }
  // The press lands in this frame's state step; the capsule leaves the ground late in it.
  ASSERT_EQ(runs.size(), 4u) << "holding the key does not jump again";
  // One idle frame comes first because the state is decided before the capsule has left the
  // ground.
  EXPECT_EQ(runs[0], std::make_pair(PlayerStates::Idle, 1));
  EXPECT_EQ(runs[1].first, PlayerStates::Jumping);
  EXPECT_EQ(runs[2], std::make_pair(PlayerStates::Landing, 1));
  EXPECT_EQ(runs[3].first, PlayerStates::Idle);
  EXPECT_FALSE(rig.controller->Inputs.jumpInput);
  EXPECT_FALSE(rig.controller->Jumping);
}

TEST_F(PlayerControllerTest, DeathEndsTheGameOnce) {
  SceneObject& screen = tw->CreateObject("GameOver");
  screen.AddComponent<CanvasGroup>();
  auto* gameOver = tw->CreateObject("GameOverHandler").AddComponent<GameOver>();
  tw.StepSeconds(4.0);  // the bars have filled
  // The count is static and may already have been raised by other tests, so it is compared with
  // itself and not with a fixed number.
  const int gamesBefore = GameManager::GameCount();

  // Takes exactly the full health. The checks that follow run without a frame in between, so the
  // whole chain of death must happen inside this call.
  health().OnDamage(100);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(game->gameState(), GameState::GameOver);
  EXPECT_TRUE(gameOver->isGameOver) << "the HUD fade opens the game-over screen";
  EXPECT_FALSE(rig.controller->enabled());
  EXPECT_FALSE(rig.camera->enabled());
  EXPECT_TRUE(health().deathGambit.insideRoutine);
  EXPECT_EQ(hud->currentHealth, 0);
  const int gamesAfterDeath = GameManager::GameCount();
  EXPECT_GT(gamesAfterDeath, gamesBefore);

  // The zombies go on hitting the body.
  health().OnDamage(30);
  health().OnDamage(30);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(GameManager::GameCount(), gamesAfterDeath);
  // Damage is still subtracted after death, 0 - 30 - 30, so health goes below zero; the death
  // itself is what must not repeat.
  EXPECT_EQ(health().currentHealth, -60);

  // No more input or movement.
  const Vector3 body = rig.player->transform().position();
  // The key is held for a second, yet neither the position nor the input record may change,
  // because the controller was disabled on death.
  input.FeedKey(KeyCode::W, true);
  tw.StepSeconds(1.0);
  EXPECT_EQ(rig.player->transform().position(), body);
  EXPECT_FLOAT_EQ(rig.controller->Inputs.inputVector.y, 0.0f);

  // Together with the second above this makes 2.5 s, enough for the death camera to finish and the
  // HUD to fade out.
  tw.StepSeconds(1.5);
  EXPECT_FALSE(health().deathGambit.insideRoutine);
  EXPECT_NEAR(hud->HealthSlider->fillAmount(), 0.0f, 1e-3f);
  for (const char* name : {"HUD", "Crosshair"})
    EXPECT_LT(tw->Find(name)->GetComponent<CanvasGroup>()->alpha, 0.01f) << name;
}

TEST_F(PlayerControllerTest, AHitShowsItsEffectsAndLeavesThePlayerAlive) {
  tw.StepSeconds(4.0);
  tw.log().Clear();
  // Taken before the hit. No frame is stepped before the comparison, so the shake must turn the
  // camera within the damage call.
  const Quaternion look = rig.camera->transform().rotation();
  health().OnDamage(20);
  EXPECT_EQ(health().currentHealth, 80);
  EXPECT_EQ(hud->currentHealth, 80);
  EXPECT_EQ(deaths, 0);
  EXPECT_GT(AngleBetween(rig.camera->transform().rotation(), look), 0.0f) << "the shake";
  // The flash builds up over frames, so it is read after a few of them and again half a second
  // later, when it has nearly gone.
  tw.StepFrames(3);
  EXPECT_GT(health().DamageVignette->alpha, 0.0f) << "the red flash";
  tw.StepSeconds(0.5);
  EXPECT_LT(health().DamageVignette->alpha, 0.05f) << "blended toward 0, not snapped";
  EXPECT_TRUE(rig.controller->enabled());
}

// The weapon in hand on death, with a part of its own on the weapon layer.
class WeaponOnDeathTest : public PlayerControllerTest {
 protected:
  // The base fixture is built first, so the camera the rifle hangs from already exists. Both
  // objects go on layer 10 so that a drop can be seen to change the child's layer as well.
  WeaponOnDeathTest() {
    weapon = &tw->CreateObject("Rifle", &rig.camera->transform());
    weapon->SetLayer(10);
    weapon->transform().SetLocalPosition(Vector3(0.3f, -0.2f, 0.5f));
    part = &tw->CreateObject("Magazine", &weapon->transform());
    part->SetLayer(10);
  }
  SceneObject* weapon = nullptr;
  SceneObject* part = nullptr;
};

TEST_F(WeaponOnDeathTest, WithoutDismembermentTheWeaponDisappears) {
  tw.StepFrames(1);
  // dismemberWeapon is left at its default here, which selects hiding: the weapon goes inactive
  // but keeps its parent.
  rig.controller->DropOrHideWeapon(weapon);
  EXPECT_FALSE(weapon->activeSelf());
  EXPECT_EQ(weapon->transform().parent(), &rig.camera->transform());
}

TEST_F(WeaponOnDeathTest, WithDismembermentItDropsAndTumbles) {
  health().deathGambit.dismemberWeapon = true;
  tw.StepFrames(1);
  // World position and rotation are noted before the drop, because detaching from the camera must
  // leave the weapon where it was seen.
  const Vector3 start = weapon->transform().position();
  const Quaternion turn = weapon->transform().rotation();
  rig.controller->DropOrHideWeapon(weapon);
  EXPECT_TRUE(weapon->activeSelf());
  EXPECT_EQ(weapon->transform().parent(), nullptr);
  EXPECT_EQ(weapon->transform().position(), start);
  EXPECT_EQ(weapon->layer(), 0);
  // The layer change has to reach the children too, not just the weapon itself.
  EXPECT_EQ(part->layer(), 0);
  ASSERT_TRUE(weapon->GetComponent<BoxCollider>());
  EXPECT_EQ(weapon->GetComponent<BoxCollider>()->size, Vector3(0.5f));
  // The collider and the body are added by the drop; the fixture gave the weapon neither.
  ASSERT_TRUE(weapon->GetComponent<Rigidbody>());
  // Ten frames are 0.2 s, so moving more than 0.2 units forward takes an average speed above 1
  // unit a second.
  tw.StepFrames(10);
  const Vector3 moved = weapon->transform().position() - start;
  EXPECT_GT(moved.z, 0.2f) << "pushed along its forward direction";
  EXPECT_LT(moved.y, 0.0f) << "falling";
  EXPECT_GT(AngleBetween(weapon->transform().rotation(), turn), 5.0f) << "spinning";
}

}  // namespace
}  // namespace ghast::testing
