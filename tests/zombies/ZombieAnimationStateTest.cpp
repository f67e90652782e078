/*
 * Checks the scripts that run inside animator states and the values a zombie exchanges with its
 * animator. Some tests call a script's enter, update and exit hooks directly with a made-up
 * normalised time, which lets them probe exact boundaries. Others step the world and let the
 * controller loaded by the fixture play the states. Results are read from the animator's
 * parameters or from the state manager's behaviours. A frame is 0.02 s, which is how frame counts
 * turn into seconds here.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/prefs/PreferenceStore.h"
#include "zombies/PlaySoundScript.h"
#include "zombies/ToggleZombieMotion.h"
#include "zombies/ZombieAttack.h"

namespace ghast::testing {
namespace {

// Sets nothing but the normalised time, so it suits scripts that read no other field of the state.
AnimatorStateInfo At(float normalizedTime) {
  AnimatorStateInfo info;
  info.normalizedTime = normalizedTime;
  return info;
}

TEST_F(ZombieTest, AttackWindowIsOpenFromItsStartUpToButNotIncludingItsEnd) {
  GhastZombieStateManager& zombie = MakeZombie();
  Animator& animator = AnimatorOf(zombie);
  ZombieAttack attack;
  attack.attackStartTime = 0.3f;
  attack.attackEndTime = 0.6f;
  attack.OnStateEnter(animator, At(0.0f), 0);
  EXPECT_TRUE(animator.GetBool("isAttacking"));

  struct Step {
    float normalizedTime;
    bool open;
  };
  // The normalised time keeps growing while an attack loops, so later loops stay closed.
  for (const Step& step : {Step{0.0f, false}, Step{0.2999f, false}, Step{0.3f, true},
                           Step{0.45f, true}, Step{0.5999f, true}, Step{0.6f, false},
                           Step{0.9f, false}, Step{1.3f, false}, Step{1.45f, false}}) {
    // The start is inclusive and the end exclusive: 0.3 opens the window and 0.6 has closed it. At
    // 1.45 a script that looked only at the fraction, 0.45, would open it again.
    attack.OnStateUpdate(animator, At(step.normalizedTime), 0);
    EXPECT_EQ(zombie.attackBehaviour.canAttack, step.open) << "at " << step.normalizedTime;
  }
  attack.OnStateExit(animator, At(1.5f), 0);
  EXPECT_FALSE(animator.GetBool("isAttacking"));
}

TEST_F(ZombieTest, TheShippedAttackStateHoldsItsWindowOpenForThreeTenthsOfTheSwing) {
  GhastZombieStateManager& zombie = MakeZombie();
  Animator& animator = AnimatorOf(zombie);
  tw.StepFrames(2);
  animator.SetTrigger("Attack");
  int openFrames = 0, attackingFrames = 0;
  // 120 frames are 2.4 s, more than twice the swing, so the check after the loop sees the flag
  // once the state has ended.
  for (int frame = 0; frame < 120; ++frame) {
    tw.StepFrames(1);
    if (zombie.attackBehaviour.canAttack) ++openFrames;
    if (animator.GetBool("isAttacking")) ++attackingFrames;
  }
  // The swing lasts 1.1 s; its window is 0.3 to 0.6 of it.
  EXPECT_NEAR(openFrames * 0.02, 0.3 * 1.1, 0.05);
  // The flag covers nearly the whole swing, more than 50 frames, while the window covers only
  // about 0.33 s of it.
  EXPECT_GT(attackingFrames * 0.02, 1.0);
  EXPECT_FALSE(animator.GetBool("isAttacking"));
}

TEST_F(ZombieTest, HitStateRaisesDisableMotionOnlyWhenAskedButAlwaysClearsIt) {
  GhastZombieStateManager& zombie = MakeZombie();
  Animator& animator = AnimatorOf(zombie);
  for (const bool disable : {true, false}) {
    SCOPED_TRACE(disable ? "disabling" : "not disabling");
    ToggleZombieMotion toggle;
    toggle.disableMotionWhileHit = disable;
    animator.SetBool("DisableMotion", false);
    toggle.OnStateEnter(animator, At(0.0f), 0);
    EXPECT_EQ(animator.GetBool("DisableMotion"), disable);
    animator.SetBool("DisableMotion", true);  // raised by another hit state meanwhile
    toggle.OnStateExit(animator, At(1.0f), 0);
    EXPECT_FALSE(animator.GetBool("DisableMotion"));
  }
}

TEST_F(ZombieTest, TurnStateTakesTheRequestAndHoldsTheTurningFlagUntilItEnds) {
  GhastZombieStateManager& zombie = MakeZombie();
  Animator& animator = AnimatorOf(zombie);
  tw.StepFrames(2);
  animator.SetInteger("ZombieTurn", 1);
  tw.StepFrames(2);
  // After two frames the animator may still be blending, so the turn counts as begun whether it is
  // the current or the next state.
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Turn Right") ||
              animator.GetNextAnimatorStateInfo(0).IsName("Turn Right"));
  // The request is already back at 0 while the turn plays; from here on the flag alone tells that
  // a turn is under way.
  EXPECT_EQ(animator.GetInteger("ZombieTurn"), 0);
  EXPECT_TRUE(animator.GetBool("ZombieIsTurning"));
  tw.StepSeconds(1.5);
  EXPECT_FALSE(animator.GetBool("ZombieIsTurning"));
}

TEST_F(ZombieTest, IdlingSettlesTheWalkBlendAndCountsThePatrolDelay) {
  GhastZombieStateManager& zombie = MakeZombie([](SceneObject&, GhastZombieStateManager& z) {
    z.patrolBehaviour.PatrolDelay = 0.1f;
    z.idleBehaviour.idleAnimation = 1.0f;
  });
  Animator& animator = AnimatorOf(zombie);
  // No frame has been stepped yet, so the value reaches the animator when the zombie is activated.
  EXPECT_EQ(animator.GetFloat("idleAnimation"), 1.0f);
  // The idle zombie is given the leftovers of a chase: a target, a walk blend and root motion. One
  // frame of idling must drop the target and the root motion, but only eases the blend towards 0.
  SceneObject& target = tw->CreateObject("Player");
  zombie.chaseBehaviour.currentChasingTargetTag = "Player";
  zombie.chaseBehaviour.targetPosition = &target.transform();
  zombie.Locomotion.walkAnimation = 2.0f;
  animator.applyRootMotion = true;

  tw.StepFrames(1);

  EXPECT_NEAR(zombie.Locomotion.walkAnimation, 1.8f, 1e-5f);  // lerp(2, 0, 0.02 x 5)
  EXPECT_EQ(animator.GetFloat("Vertical"), zombie.Locomotion.walkAnimation);
  EXPECT_FALSE(animator.applyRootMotion);
  EXPECT_TRUE(zombie.chaseBehaviour.currentChasingTargetTag.empty());
  EXPECT_FALSE(zombie.chaseBehaviour.targetPosition);
  EXPECT_TRUE(zombie.GetComponent<NavMeshAgent>()->isStopped());
  tw.StepFrames(20);
  // The clock stops once it has reached the delay.
  EXPECT_GE(zombie._globalDelayTimer, 0.1f);
  // The clock may overshoot the delay by one frame of 0.02 s; the extra 0.001 allows for rounding.
  EXPECT_LT(zombie._globalDelayTimer, 0.1f + 0.021f);
}

TEST_F(ZombieTest, StateSoundPlaysAtTheStoredVolumeOrElseAtFullVolume) {
  GhastZombieStateManager& zombie = MakeZombie();
  Animator& animator = AnimatorOf(zombie);
  auto* source = zombie.GetComponent<AudioSource>();
  std::string problem;
  // The script stands outside the controller and is handed only the animator, yet it must play on
  // the zombie's own source.
  PlaySoundScript sound;
  sound.soundClip = AssetRef<AudioClip>(
      "sounds/zombie-groan.ogg",
      AssetCache::Of(tw.world()).Load<AudioClip>("sounds/zombie-groan.ogg", problem));
  ASSERT_TRUE(sound.soundClip) << problem;

  sound.OnStateEnter(animator, At(0.0f), 0);
  EXPECT_EQ(source->clip.get(), sound.soundClip.get());
  EXPECT_EQ(source->volume, 1.0f);
  EXPECT_TRUE(source->isPlaying());

  // The stored volume is read on entry, so the same script object picks up a change the next time
  // its state is entered.
  tw->prefs().SetFloat("SoundVolume", 0.4f);
  sound.OnStateEnter(animator, At(0.0f), 0);
  EXPECT_FLOAT_EQ(source->volume, 0.4f);
}

}  // namespace
}  // namespace ghast::testing
