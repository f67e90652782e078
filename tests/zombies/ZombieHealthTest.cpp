/*
 * Follows damage to a zombie from the hit to the removal of its body. Damage comes in through the
 * health stats or through a damage region's trigger contacts, and ends in a hit reaction with a
 * stun or in a death. The outcome is read from the manager's state, the animator's parameters, the
 * kill count and the score. The kill and score counters are never handed to the zombie, so a test
 * that reads them creates them in the world before it deals damage. The parameterised suites run
 * one scenario over a table of cases, and the timed tests allow for a few frames of 0.02 s.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "core/AudioManager.h"
#include "core/ZombieCount.h"
#include "outcome/ScoreManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "zombies/AIDamageRegion.h"
#include "zombies/Headshot.h"

namespace ghast::testing {
namespace {

// One hit of `amount` on a zombie with 100 health, with the health and the fate expected of it.
struct DamageCase {
  const char* name;
  int amount;
  int left;
  bool dies;
};

class DamageTest : public ZombieTest, public ::testing::WithParamInterface<DamageCase> {};

// The two outcomes exclude each other: a death adds a kill and sets "Death", while a hit that is
// survived sets "HitReaction", even one with a negative amount. No frame is stepped, so all of it
// has to happen inside `onDamage`.
TEST_P(DamageTest, DamageDecidesBetweenDeathAndHitReaction) {
  const DamageCase& c = GetParam();
  auto* kills = tw->CreateObject("Kills").AddComponent<ZombieCount>();
  GhastZombieStateManager& zombie = MakeZombie();
  // The expected values in the table count down from this default.
  ASSERT_EQ(zombie.ZombieHealthStats.CurrentHealth, 100);

  zombie.ZombieHealthStats.onDamage(c.amount);

  EXPECT_EQ(zombie.ZombieHealthStats.CurrentHealth, c.left);
  EXPECT_EQ(zombie.currentZombieState == ZombieStates::Die, c.dies);
  EXPECT_EQ(kills->ZombieKilled, c.dies ? 1 : 0);
  Animator& animator = AnimatorOf(zombie);
  EXPECT_EQ(animator.GetBool("HitReaction"), !c.dies);
  EXPECT_EQ(animator.GetBool("Death"), c.dies);
}

// Zero is the border: 100 - 100 = 0 kills, 100 - 99 = 1 does not. Health is clamped at neither
// end, so 100 - 150 leaves -50 and 100 + 20 leaves 120.
INSTANTIATE_TEST_SUITE_P(Cases, DamageTest,
                         ::testing::Values(DamageCase{"EqualToHealthKills", 100, 0, true},
                                           DamageCase{"OnePointLessReacts", 99, 1, false},
                                           DamageCase{"OverkillGoesBelowZero", 150, -50, true},
                                           DamageCase{"NegativeDamageHealsPastFull", -20, 120,
                                                      false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The length of `ids` also sets how many hits the zombie takes.
struct HitIdCase {
  const char* name;
  int available;
  std::vector<int> ids;
};

class HitIdTest : public ZombieTest, public ::testing::WithParamInterface<HitIdCase> {};

// The index starts at 1 and returns to 1 after the last available reaction, so two reactions give
// 1, 2, 1, 2. Each hit costs one point; even five leave 95 health, and no death cuts the series
// short.
TEST_P(HitIdTest, ReactionIndexCyclesThroughTheAvailableReactions) {
  const HitIdCase& c = GetParam();
  GhastZombieStateManager& zombie = MakeZombie([&](SceneObject&, GhastZombieStateManager& z) {
    z.ZombieHealthStats.hitReactionsAvailable = c.available;
  });
  std::vector<int> ids;
  for (std::size_t n = 0; n < c.ids.size(); ++n) {
    zombie.ZombieHealthStats.onDamage(1);
    ids.push_back(AnimatorOf(zombie).GetInteger("HitID"));
  }
  EXPECT_EQ(ids, c.ids);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitIdTest,
                         ::testing::Values(HitIdCase{"Three", 3, {1, 2, 3, 1, 2}},
                                           HitIdCase{"Two", 2, {1, 2, 1, 2}},
                                           HitIdCase{"One", 1, {1, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The idle action advances the patrol clock, so a clock that stands still shows a zombie whose
// AI is held by the hit stun.
TEST_F(ZombieTest, HitStunHoldsTheAIThroughTheHitStateAndTheCooldownAfterIt) {
  // The clock stops by itself once it reaches the patrol delay. A delay of 1000 s rules that out,
  // which leaves the stun as the reason for a standing clock.
  GhastZombieStateManager& zombie = MakeZombie(
      [](SceneObject&, GhastZombieStateManager& z) { z.patrolBehaviour.PatrolDelay = 1000.0f; });
  tw.StepFrames(10);
  const float before = zombie._globalDelayTimer;
  EXPECT_GT(before, 0.0f);

  const double hitAt = tw->time().time();
  zombie.ZombieHealthStats.onDamage(10);
  // A negative time means that the moment has not come yet.
  double motionOffAt = -1.0, resumedAt = -1.0;
  bool sawMotionDisabled = false;
  float last = zombie._globalDelayTimer;
  // At most 200 frames, or 4 s. The stun should be over after about 0.87 + 0.85 = 1.72 s, and the
  // limit ends the loop if the AI never resumes.
  for (int frame = 0; frame < 200 && resumedAt < 0; ++frame) {
    tw.StepFrames(1);
    const bool disabled = zombie.ZombieHealthStats.DisableMotion;
    if (disabled) sawMotionDisabled = true;
    if (sawMotionDisabled && !disabled && motionOffAt < 0) motionOffAt = tw->time().time();
    // The cooldown flag is already up while motion is disabled, so no gap opens between the hit
    // state and the cooldown in which the AI could act.
    if (disabled) {
      EXPECT_TRUE(zombie.ZombieHealthStats.cooldown);
    }
    // A tick counts as the resume only after motion was seen disabled; the clock may still advance
    // before the hit state has raised the flag.
    if (zombie._globalDelayTimer > last && sawMotionDisabled) resumedAt = tw->time().time();
    // The first three frames are exempt for the same reason. From then on the clock has to stand
    // still until the resume.
    if (resumedAt < 0 && frame > 2) {
      EXPECT_EQ(zombie._globalDelayTimer, last) << "frame " << frame;
    }
    last = zombie._globalDelayTimer;
  }
  ASSERT_TRUE(sawMotionDisabled);
  ASSERT_GT(motionOffAt, 0.0);
  ASSERT_GT(resumedAt, 0.0);
  // The hit state plays 0.63 s and blends out over 0.2 s (the animator and the physics step
  // each take a frame to see the change); the 0.85 s cooldown follows.
  EXPECT_NEAR(motionOffAt - hitAt, 0.63 + 0.2 + 0.04, 0.04);
  // The cooldown is measured from the moment motion is allowed again, not from the hit.
  EXPECT_NEAR(resumedAt - motionOffAt, 0.85, 0.03);
}

TEST_F(ZombieTest, FullDamageDealsExactlyTheRemainingHealthAndShowsTheHeadshotSign) {
  auto* kills = tw->CreateObject("Kills").AddComponent<ZombieCount>();
  GhastZombieStateManager& zombie = MakeZombie([this](SceneObject& o, GhastZombieStateManager&) {
    SceneObject& sign = tw->CreateObject("HeadshotSign", &o.transform());
    sign.AddComponent<CanvasGroup>()->alpha = 0.0f;
    sign.AddComponent<Headshot>();
  });
  tw.StepFrames(1);  // the sign registers itself when it first runs
  auto* group = tw->Find("HeadshotSign")->GetComponent<CanvasGroup>();
  zombie.ZombieHealthStats.onDamage(63);
  ASSERT_EQ(zombie.ZombieHealthStats.CurrentHealth, 37);
  // Emptied so that the "full" found below can only come from `fullDamage`.
  tw.log().Clear();

  // It has to deal the remaining 37 points; a fixed 100 would leave -63.
  zombie.ZombieHealthStats.fullDamage();

  EXPECT_EQ(zombie.ZombieHealthStats.CurrentHealth, 0);
  EXPECT_EQ(zombie.currentZombieState, ZombieStates::Die);
  EXPECT_EQ(kills->ZombieKilled, 1);
  EXPECT_TRUE(tw.log().Contains(LogLevel::Message, "full"));
  // Hidden through the first 0.15 s, then fully shown for 0.6 s, then fading.
  tw.StepSeconds(0.1);
  EXPECT_EQ(group->alpha, 0.0f);
  tw.StepSeconds(0.1);
  EXPECT_EQ(group->alpha, 1.0f);
  tw.StepSeconds(0.5);
  EXPECT_EQ(group->alpha, 1.0f);
  // This step leads from 0.7 s to 1.0 s after the kill. The sign is fully shown until 0.15 + 0.6 =
  // 0.75 s, so the last check falls 0.25 s into the fade.
  tw.StepSeconds(0.3);
  EXPECT_LT(group->alpha, 0.2f);
}

TEST_F(ZombieTest, FullDamageWithoutASignOnlyKills) {
  GhastZombieStateManager& zombie = MakeZombie();
  zombie.ZombieHealthStats.onDamage(63);
  zombie.ZombieHealthStats.fullDamage();
  EXPECT_EQ(zombie.ZombieHealthStats.CurrentHealth, 0);
  EXPECT_EQ(zombie.currentZombieState, ZombieStates::Die);
}

TEST_F(ZombieTest, AHitPlaysAHurtSoundOnTheZombiesOwnSourceAmongTheEnemies) {
  std::string problem;
  auto mixer = AssetCache::Of(tw.world()).Load<AudioMixer>("audio/GameMixer.json", problem);
  ASSERT_NE(mixer, nullptr) << problem;
  // The manager and its mixer group must be there before the zombie is made: the group is expected
  // on the zombie's source without a frame in between.
  auto* audio = tw->CreateObject("AudioManager").AddComponent<AudioManager>();
  audio->enemyMixer = mixer->FindGroup("Enemies");
  auto groan = AssetCache::Of(tw.world()).Load<AudioClip>("sounds/zombie-groan.ogg", problem);
  GhastZombieStateManager& zombie = MakeZombie([&](SceneObject&, GhastZombieStateManager& z) {
    // With a single clip in the list, the choice of sound cannot vary.
    z.ZombieSFX._hurtSFX = {AssetRef<AudioClip>("sounds/zombie-groan.ogg", groan)};
  });
  auto* source = zombie.GetComponent<AudioSource>();
  EXPECT_EQ(source->outputAudioMixerGroup.get(), audio->enemyMixer.get());
  EXPECT_FALSE(source->isPlaying());
  zombie.ZombieHealthStats.onDamage(10);
  EXPECT_TRUE(source->isPlaying());
}

// Damage after death: weapons that still reach the body (an explosion listing a zombie twice,
// a damage area, a ragdoll part) must not count a second kill or score.
TEST_F(ZombieTest, ADeadZombieTakesNoMoreDamageAndDiesOnce) {
  auto* kills = tw->CreateObject("Kills").AddComponent<ZombieCount>();
  auto* score = tw->CreateObject("Score").AddComponent<ScoreManager>();
  tw.StepFrames(1);
  GhastZombieStateManager& zombie = MakeZombie();
  zombie.ZombieHealthStats.onDamage(100);
  // The score of a kill is drawn at random, so the test remembers it instead of expecting a fixed
  // number.
  const int scored = score->Score();
  ASSERT_GT(scored, 0);
  tw.log().Clear();

  // Four different ways to hurt or kill the corpse. Health must stay at 0 as well, which shows
  // that the 40 points are ignored and not merely kept from causing a second death.
  zombie.ZombieHealthStats.onDamage(40);
  zombie.ZombieHealthStats.fullDamage();
  zombie.Die();
  zombie.PerformRagdollDeath(500.0f, Vector3(0.0f), 10.0f);

  EXPECT_EQ(kills->ZombieKilled, 1);
  EXPECT_EQ(score->Score(), scored);
  EXPECT_EQ(zombie.ZombieHealthStats.CurrentHealth, 0);
  EXPECT_FALSE(tw.log().Contains(LogLevel::Message, "full"));
  EXPECT_FALSE(AnimatorOf(zombie).GetBool("HitReaction"));
}

// The damage ends a meal after the death has run; the meal's end must not send the corpse back
// to patrolling, where a second hit would kill it again.
TEST_F(ZombieTest, AZombieKilledWhileEatingEndsItsMealAndStaysDead) {
  auto* kills = tw->CreateObject("Kills").AddComponent<ZombieCount>();
  GhastZombieStateManager& zombie = MakeZombie();
  SceneObject& food = tw->CreateObject("Carcass");
  // The meal is set up by hand and no frame is stepped. The carcass carries no `GhastZombieFood`,
  // so ending the meal must also work with a source that lacks one.
  zombie.currentZombieState = ZombieStates::Eating;
  zombie.eatingBehaviour.isEating = true;
  zombie.eatingBehaviour.currentFoodSource = &food.transform();

  zombie.ZombieHealthStats.onDamage(100);
  zombie.ZombieHealthStats.onDamage(100);

  EXPECT_EQ(zombie.currentZombieState, ZombieStates::Die);
  EXPECT_FALSE(zombie.eatingBehaviour.isEating);
  EXPECT_FALSE(zombie.eatingBehaviour.currentFoodSource);
  EXPECT_TRUE(tw.log().Contains(LogLevel::Message, "Belly Full"));
  EXPECT_EQ(kills->ZombieKilled, 1);
}

TEST_F(ZombieTest, DeathTakesTheZombieOutOfTheWorldButAZombieOnALinkKeepsItsAgent) {
  for (const bool onLink : {false, true}) {
    SCOPED_TRACE(onLink ? "on a link" : "on the ground");
    GhastZombieStateManager& zombie = MakeZombie([](SceneObject& o, GhastZombieStateManager&) {
      o.AddComponent<CapsuleCollider>();
      o.AddComponent<Rigidbody>()->isKinematic = true;
    });
    SceneObject& o = zombie.sceneObject();
    zombie.offmeshBehaviour.isTraversing = onLink;
    SceneObject& marker = tw->CreateObject("Last Known Position");
    // The `Ref` turns false once the marker is destroyed, which a plain pointer could not show.
    Ref<SceneObject> markerRef = &marker;
    zombie.chaseBehaviour.lastPlayerPosition = &marker.transform();

    zombie.ZombieHealthStats.onDamage(100);
    tw.StepFrames(1);

    EXPECT_EQ(o.GetComponent<NavMeshAgent>() != nullptr, onLink);
    EXPECT_EQ(o.GetComponent<Rigidbody>(), nullptr);
    // The capsule is only switched off, so it can still be fetched here, while the rigidbody is
    // gone in both passes.
    EXPECT_FALSE(o.GetComponent<CapsuleCollider>()->enabled());
    EXPECT_FALSE(markerRef);
    // Without fading the body stays in its last pose.
    tw.StepSeconds(3.0);
    EXPECT_TRUE(o.IsAlive());
  }
}

// `aliveUntil` and `goneBy` bracket the moment of removal, which is the 0.5 s delay plus the fade:
// 1.0 s lies between 0.9 and 1.1, and 0.5 s between 0.46 and 0.54.
struct FadeCase {
  const char* name;
  float fadeDuration;
  double aliveUntil;  // seconds after the death at which the zombie is still there
  double goneBy;
};

class FadeTest : public ZombieTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, TheBodyFadesAfterItsDelayAndThenGoes) {
  const FadeCase& c = GetParam();
  std::string problem;
  // Filled in by the callback below, which `MakeZombie` runs before it returns.
  MeshRenderer* renderer = nullptr;
  GhastZombieStateManager& zombie = MakeZombie([&](SceneObject& o, GhastZombieStateManager& z) {
    SceneObject& body = tw->CreateObject("Body Mesh", &o.transform());
    renderer = body.AddComponent<MeshRenderer>();
    renderer->sharedMaterials = {AssetRef<Material>(
        "materials/ZombieSkin.json",
        AssetCache::Of(tw.world()).Load<Material>("materials/ZombieSkin.json", problem))};
    z.ZombieHealthStats.fadeZombieMesh = true;
    z.ZombieHealthStats.faderMaterial = AssetRef<Material>(
        "materials/ZombieFade.json",
        AssetCache::Of(tw.world()).Load<Material>("materials/ZombieFade.json", problem));
    z.ZombieHealthStats.allRenderers = {renderer};
    z.ZombieHealthStats.fadeDelay = 0.5f;
    z.ZombieHealthStats.fadeDuration = c.fadeDuration;
  });
  ASSERT_NE(renderer->sharedMaterial(), nullptr) << problem;
  // Taken before the death, because the body must keep this tint while only its alpha falls.
  const Color skin = renderer->sharedMaterial()->color();
  Ref<SceneObject> body = &zombie.sceneObject();

  zombie.ZombieHealthStats.onDamage(100);
  // The fader lends its shader at once; the colour waits for the fade.
  EXPECT_EQ(renderer->material()->shader(), "Legacy Shaders/Transparent/Diffuse");
  EXPECT_TRUE(renderer->material()->isTransparent());

  float lowestAlpha = 1.0f;
  const double start = tw->time().time();
  // `body` is tested first because `renderer` is a raw pointer into the zombie and must not be
  // used once the zombie is gone. The assertion after the loop protects the later reads in the
  // same way.
  while (body && tw->time().time() - start < c.aliveUntil) {
    lowestAlpha = std::min(lowestAlpha, renderer->material()->color().a);
    tw.StepFrames(1);
  }
  ASSERT_TRUE(body) << "gone too early";
  const Color seen = renderer->material()->color();
  EXPECT_EQ(Color(seen.r, seen.g, seen.b), Color(skin.r, skin.g, skin.b));  // tint kept
  // At 0.9 s the half-second fade has been running for 0.4 s, four fifths of its length. With a
  // duration of zero the alpha must never have moved before the removal.
  if (c.fadeDuration > 0.0f) {
    EXPECT_LT(seen.a, 0.5f);
  } else {
    EXPECT_EQ(lowestAlpha, 1.0f);  // no colour change at all
  }
  while (body && tw->time().time() - start < c.goneBy) tw.StepFrames(1);
  EXPECT_FALSE(body);
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeTest,
                         ::testing::Values(FadeCase{"Half", 0.5f, 0.9, 1.1},
                                           FadeCase{"ZeroDurationGoesRightAfterTheDelay", 0.0f,
                                                    0.46, 0.54}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZombieTest, RagdollWithoutFadingLeavesItsBodyPartsTaggedAsZombie) {
  std::vector<SceneObject*> parts;
  GhastZombieStateManager& zombie = MakeZombie([&](SceneObject& o, GhastZombieStateManager& z) {
    o.transform().SetPosition(Vector3(2, 0, 0));
    o.AddComponent<CapsuleCollider>();
    SceneObject& hips = tw->CreateObject("Hips", &o.transform());
    SceneObject& chest = tw->CreateObject("Chest", &hips.transform());
    // The chest hangs from the hips, so the parts form a chain as in a real skeleton and the setup
    // has to reach below the zombie's direct children.
    for (SceneObject* part : {&hips, &chest}) {
      part->transform().SetLocalPosition(Vector3(0, 0.6f, 0));
      part->AddComponent<BoxCollider>()->size = Vector3(0.3f);
      part->AddComponent<Rigidbody>();
      parts.push_back(part);
    }
    z.ZombieHealthStats._DeathType = DeathType::Ragdoll;
  });
  // The test sets neither property itself: the zombie's own setup must make the parts kinematic
  // and switch their colliders off while it lives.
  tw.StepFrames(1);
  for (SceneObject* part : parts) {
    EXPECT_TRUE(part->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(part->GetComponent<BoxCollider>()->enabled());
  }
  // The manager is destroyed by the death, so `zombie` must not be used after the next frame. The
  // body and the animator are fetched beforehand for that reason.
  Ref<GhastZombieStateManager> manager = &zombie;
  SceneObject& body = zombie.sceneObject();
  Animator& animator = AnimatorOf(zombie);

  zombie.ZombieHealthStats.onDamage(100);
  tw.StepFrames(1);

  EXPECT_FALSE(manager);  // only the state manager goes
  EXPECT_FALSE(animator.enabled());
  EXPECT_FALSE(body.GetComponent<CapsuleCollider>()->enabled());
  for (SceneObject* part : parts) {
    SCOPED_TRACE(part->name());
    EXPECT_EQ(part->tag(), "GhastZombie");
    EXPECT_FALSE(part->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(part->GetComponent<BoxCollider>()->enabled());
  }
  // There is no floor in this world, so a part that physics has taken over must end up lower.
  const float heightAtDeath = parts[0]->transform().position().y;
  tw.StepSeconds(2.0);
  EXPECT_TRUE(body.IsAlive());
  EXPECT_LT(parts[0]->transform().position().y, heightAtDeath);  // it falls
}

// Any off-by-one in the draw (100 to 203, or 101 to 204) shows within a thousand kills.
TEST_F(ZombieTest, AKillScoresItsHealthTimesAWholeNumberFrom100To204) {
  auto* score = tw->CreateObject("Score").AddComponent<ScoreManager>();
  tw.StepFrames(1);
  // Starts far above the highest possible score of 20400, so the first kill replaces it.
  int lowest = 1 << 30, highest = 0;
  for (int n = 0; n < 1000; ++n) {
    // A bare zombie with nothing but the manager is enough to score.
    SceneObject& o = tw->CreateObject("Zombie");
    auto* zombie = o.AddComponent<GhastZombieStateManager>();
    const int before = score->Score();
    zombie->ZombieHealthStats.onDamage(100);
    const int points = score->Score() - before;
    // Health is 100, so each score must be a multiple of it.
    ASSERT_EQ(points % 100, 0) << points;
    lowest = std::min(lowest, points);
    highest = std::max(highest, points);
    // Removed at once, so that a thousand corpses do not pile up in the world.
    tw->DestroyNow(&o);
  }
  // Both ends must turn up. If the 105 factors are equally likely, a given one is missed in 1000
  // draws with a chance of about 0.007 percent.
  EXPECT_EQ(lowest, 100 * 100);
  EXPECT_EQ(highest, 100 * 204);
}

// Zombies with 1000 health, so that no number of ticks used here kills one, and a region that
// deals 2 points a tick.
class DamageRegionTest : public ZombieTest {
 protected:
  GhastZombieStateManager& ZombieAt(const Vector3& position) {
    return MakeZombie([&](SceneObject& o, GhastZombieStateManager& z) {
      o.transform().SetPosition(position);
      // The collider and the body give the region something to touch; being kinematic, the zombie
      // stays where it is put.
      o.AddComponent<CapsuleCollider>();
      o.AddComponent<Rigidbody>()->isKinematic = true;
      z.ZombieHealthStats.Health = 1000;
    });
  }
  void Region() {
    SceneObject& fire = tw->CreateObject("Fire");
    auto* volume = fire.AddComponent<BoxCollider>();
    volume->isTrigger = true;
    // Centred on the origin, the region reaches 5 m to each side along x and z.
    volume->size = Vector3(10, 4, 10);
    fire.AddComponent<AIDamageRegion>()->DamagePerSecond = 2;
  }
  // Relies on the starting health set in `ZombieAt`; the two numbers must change together.
  static int Taken(GhastZombieStateManager& z) { return 1000 - z.ZombieHealthStats.CurrentHealth; }
};

TEST_F(DamageRegionTest, ALoneZombieIsHurtAtOnceAndThenOnceASecond) {
  GhastZombieStateManager& zombie = ZombieAt(Vector3(0, 0, 0));
  Region();
  tw.StepFrames(2);  // contact begins, then the first stay
  EXPECT_EQ(Taken(zombie), 2);
  // Still just short of a second after the first tick. The further 0.1 s brings it to 1.06 s and
  // the second tick, 2 + 2 = 4 points.
  tw.StepSeconds(0.96);
  EXPECT_EQ(Taken(zombie), 2);
  tw.StepSeconds(0.1);
  EXPECT_EQ(Taken(zombie), 4);
}

TEST_F(DamageRegionTest, TwoZombiesInsideMakeTheRegionTickTwiceAsOften) {
  GhastZombieStateManager& a = ZombieAt(Vector3(-2, 0, 0));
  GhastZombieStateManager& b = ZombieAt(Vector3(2, 0, 0));
  Region();
  tw.StepFrames(2);
  // The expected 12 points are six ticks of 2 shared between the zombies. Only the sum is checked,
  // since the test does not fix which of them a tick falls on.
  tw.StepSeconds(3.0);
  // Alone a zombie takes 3 ticks in this time; the one clock now runs at double speed.
  EXPECT_EQ(Taken(a) + Taken(b), 2 * 2 * 3);
}

TEST_F(DamageRegionTest, AZombieEnteringAfterAnotherFindsTheSharedClockRunning) {
  GhastZombieStateManager& first = ZombieAt(Vector3(0, 0, 0));
  // At x = 20 it stands well outside the region, which ends at x = 5.
  GhastZombieStateManager& late = ZombieAt(Vector3(20, 0, 0));
  Region();
  tw.StepFrames(2);
  ASSERT_EQ(Taken(first), 2);
  // Lets the shared clock run through half of its second before the other zombie arrives.
  tw.StepSeconds(0.5);
  late.transform().SetPosition(Vector3(2, 0, 0));
  tw.StepFrames(2);
  EXPECT_EQ(Taken(late), 0);  // a clock of its own would have hurt it at once
  tw.StepSeconds(0.3);        // two zombies finish the second in half the time
  // The first tick's 2 points plus exactly one more tick, whichever zombie takes it.
  EXPECT_EQ(Taken(first) + Taken(late), 4);
}

}  // namespace
}  // namespace ghast::testing
