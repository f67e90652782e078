#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "kit/fps/DynamicBarricades.h"
#include "kit/fps/ShooterAIStateManager.h"
#include "player/PlayerRig.h"

namespace ghast::testing {
namespace {

// A zombie facing +Z at the origin on a floor, with what it attacks in front of it.
class ZombieAttackTest : public ZombieWorldTest {
 protected:
  void SetUp() override {
    Floor();
    BuildNavigation();
  }
  GambitFPSController& Player(const Vector3& at) {
    rig_ = std::make_unique<PlayerRig>(tw.world(), at);
    rig_->player->SetLayer(Layer("Player"));
    tw.StepFrames(1);  // the controller first runs: full health
    return *rig_->controller;
  }
  int& Health() { return rig_->controller->Health.currentHealth; }
  // Barricades and armed enemies stand on a layer of their own: on "Default" they would be
  // their own cover.
  SceneObject& Thing(const std::string& name, const std::string& tag, const Vector3& at) {
    SceneObject& o = tw->CreateObject(name);
    o.SetTag(tag);
    o.SetLayer(Layer("TransparentFX"));
    o.transform().SetPosition(at);
    auto* box = o.AddComponent<BoxCollider>();
    box->center = Vector3(0, 1, 0);
    box->size = Vector3(1, 2, 0.4f);
    return o;
  }
  GhastZombieStateManager& Attacker() {
    return WalkingZombie(Vector3(0, 0, 0), 0.0f, [&](SceneObject&, GhastZombieStateManager& z) {
      z.attackBehaviour.targetMask = LayerMask::GetMask({"Player", "TransparentFX"});
    });
  }

  std::unique_ptr<PlayerRig> rig_;
};

// Every "Attack" trigger is one swing: its damage lands once, inside the attack state, and the
// next swing comes once the animator has been out of its attack states for `AttackDelay`.
TEST_F(ZombieAttackTest, EachSwingHitsOnceInsideItsWindowAndSwingsAreTheDelayApart) {
  Player(Vector3(0, 0, 1.5f));
  GhastZombieStateManager& zombie = Attacker();
  Animator& animator = AnimatorOf(zombie);
  ASSERT_TRUE(StepUntil([&] { return zombie.currentZombieState == ZombieStates::Attacking; }, 1.0));
  EXPECT_EQ(zombie.attackBehaviour.Player.get(), rig_->controller);
  EXPECT_EQ(zombie.attackBehaviour.visibleTargets.size(), 1u);

  std::vector<double> swingStarts, swingEnds;
  std::vector<int> hits;
  int swingsWithAHit = 0, hitsThisSwing = 0;
  bool attacking = false;
  int health = Health();
  while (tw->time().time() < 9.0) {
    tw.StepFrames(1);
    const bool now = animator.GetBool("isAttacking");
    if (now && !attacking) {
      swingStarts.push_back(tw->time().time());
      hitsThisSwing = 0;
    }
    if (!now && attacking) {
      swingEnds.push_back(tw->time().time());
      swingsWithAHit += hitsThisSwing == 1;
    }
    attacking = now;
    if (Health() != health) {
      EXPECT_TRUE(now) << "a hit outside a swing";
      hits.push_back(health - Health());
      ++hitsThisSwing;
      health = Health();
    }
  }
  ASSERT_GE(swingEnds.size(), 3u);
  EXPECT_EQ(swingsWithAHit, static_cast<int>(swingEnds.size()));
  for (int hit : hits) {
    EXPECT_GE(hit, 5);
    EXPECT_LE(hit, 9);
  }
  for (std::size_t i = 0; i + 1 < swingStarts.size() && i < swingEnds.size(); ++i) {
    // The delay counts from the step after the state ended; the trigger takes a frame.
    const double pause = swingStarts[i + 1] - swingEnds[i];
    EXPECT_GE(pause, 1.0);
    EXPECT_LE(pause, 1.1);
  }
  EXPECT_EQ(zombie.currentZombieState, ZombieStates::Attacking);
}

TEST_F(ZombieAttackTest, ASwingDealsFiveToNinePointsNeverTen) {
  Player(Vector3(0, 0, 1.5f));
  GhastZombieStateManager& zombie = Attacker();
  ASSERT_TRUE(StepUntil([&] { return zombie.currentZombieState == ZombieStates::Attacking; }, 1.0));
  Health() = 1000000;
  // Steps of one swing inside its window, the attack state playing.
  AnimatorOf(zombie).SetBool("isAttacking", true);
  int lowest = 100, highest = 0;
  for (int swing = 0; swing < 400; ++swing) {
    const int before = Health();
    zombie.attackBehaviour.canAttack = true;
    zombie.attackBehaviour.hasAttacked = false;
    zombie.attackBehaviour.Attack();
    lowest = std::min(lowest, before - Health());
    highest = std::max(highest, before - Health());
    // The window is still open, but the swing has dealt its damage.
    const int after = Health();
    zombie.attackBehaviour.Attack();
    ASSERT_EQ(Health(), after);
  }
  EXPECT_EQ(lowest, 5);
  EXPECT_EQ(highest, 9);
}

TEST_F(ZombieAttackTest, APlayerWithNoHealthLeftTakesNoMoreDamage) {
  GambitFPSController& player = Player(Vector3(0, 0, 1.5f));
  Health() = 0;
  GhastZombieStateManager& zombie = Attacker();
  ASSERT_TRUE(StepUntil([&] { return zombie.currentZombieState == ZombieStates::Attacking; }, 1.0));
  tw.StepSeconds(5.0);
  EXPECT_EQ(Health(), 0);
  EXPECT_TRUE(player.enabled());  // no second death either
}

// A player who gets away (here: far behind the zombie, out of its reach and its sight) is not
// hit from afar: the zombie misses the swing under way and goes after him.
TEST_F(ZombieAttackTest, APlayerWhoGetsAwayIsMissedAndChased) {
  Player(Vector3(0, 0, 1.5f));
  GhastZombieStateManager& zombie = Attacker();
  ASSERT_TRUE(StepUntil([&] { return zombie.currentZombieState == ZombieStates::Attacking; }, 1.0));
  ASSERT_TRUE(StepUntil([&] { return zombie.attackBehaviour.isAttacking; }, 2.0));
  rig_->player->transform().SetPosition(Vector3(0, 0, -14));
  const int health = Health();
  ASSERT_TRUE(StepUntil([&] { return zombie.currentZombieState == ZombieStates::Chasing; }, 0.3));
  EXPECT_EQ(zombie.chaseBehaviour.currentChasingTargetTag, "Player");
  EXPECT_EQ(zombie.chaseBehaviour.targetPosition.get(), &rig_->player->transform());
  tw.StepSeconds(2.0);
  EXPECT_EQ(Health(), health);
  EXPECT_LT(zombie.transform().position().z, -1.0f);
}

// The searches go on while the body fades; a corpse with the player in sight and in reach
// neither chases nor attacks him.
TEST_F(ZombieAttackTest, ADeadZombieChoosesNoMoreTargets) {
  Player(Vector3(0, 0, 1.5f));
  GhastZombieStateManager& zombie = Attacker();
  ASSERT_TRUE(StepUntil([&] { return zombie.currentZombieState == ZombieStates::Attacking; }, 1.0));
  zombie.ZombieHealthStats.onDamage(1000);
  const int health = Health();
  tw.StepSeconds(1.5);
  EXPECT_EQ(zombie.currentZombieState, ZombieStates::Die);
  EXPECT_EQ(Health(), health);
}

TEST_F(ZombieAttackTest, ABarricadeIsHitPieceByPieceAndOnceGoneSendsTheZombieOn) {
  SceneObject& barricade = Thing("Barricade", "Barricades", Vector3(0, 0, 1.6f));
  std::vector<Ref<SceneObject>> pieces;
  for (int i = 0; i < 2; ++i)
    pieces.emplace_back(&tw->CreateObject("Plank " + std::to_string(i), &barricade.transform()));
  auto* planks = barricade.AddComponent<DynamicBarricades>();
  planks->barricadePieces = pieces;
  GhastZombieStateManager& zombie = Attacker();
  ASSERT_TRUE(StepUntil([&] { return zombie.currentZombieState == ZombieStates::Attacking; }, 1.0));
  EXPECT_TRUE(zombie.attackBehaviour.isAttackingBarricades);
  EXPECT_EQ(zombie.attackBehaviour.Barricade.get(), planks);
  EXPECT_EQ(planks->Zombie.get(), &zombie);

  ASSERT_TRUE(StepUntil([&] { return planks->allDequed; }, 8.0));
  EXPECT_FALSE(pieces[0]->activeSelf());
  EXPECT_FALSE(pieces[1]->activeSelf());
  // Back to its rounds: it idles out the patrol delay first, as a zombie that never patrolled.
  tw.StepSeconds(0.3);
  EXPECT_EQ(zombie.currentZombieState, ZombieStates::Idle);
  EXPECT_FALSE(zombie.attackBehaviour.isAttackingBarricades);
  EXPECT_FALSE(zombie.attackBehaviour.Barricade);
  EXPECT_FALSE(planks->Zombie);
}

TEST_F(ZombieAttackTest, AnArmedEnemyIsFoughtUntilItIsDown) {
  SceneObject& soldier = Thing("Soldier", "ShooterAI", Vector3(0, 0, 1.5f));
  auto* enemy = soldier.AddComponent<ShooterAIStateManager>();
  enemy->Health.Health = 12;
  GhastZombieStateManager& zombie = Attacker();
  ASSERT_TRUE(StepUntil([&] { return zombie.currentZombieState == ZombieStates::Attacking; }, 1.0));
  EXPECT_EQ(zombie.attackBehaviour.ShooterAI.get(), enemy);
  ASSERT_TRUE(StepUntil([&] { return enemy->Health.Health < 12; }, 3.0));
  EXPECT_EQ(enemy->AttackBehaviour.Zombie.get(), &zombie);  // it fights back against this one
  ASSERT_TRUE(StepUntil([&] { return enemy->Health.Health < 1; }, 8.0));
  const int left = enemy->Health.Health;
  EXPECT_GE(left, 12 - 2 * 9);
  // Down: no longer a target; the zombie goes back to its rounds.
  tw.StepSeconds(4.0);
  EXPECT_EQ(enemy->Health.Health, left);
  EXPECT_NE(zombie.currentZombieState, ZombieStates::Attacking);
}

}  // namespace
}  // namespace ghast::testing
