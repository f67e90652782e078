#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "platform/physics/SphereCollider.h"
#include "player/PlayerRig.h"
#include "zombies/GhastZombieFood.h"
#include "zombies/SpawnHelper.h"
#include "zombies/WaypointsPath.h"

namespace ghast::testing {
namespace {

class ZombieSensesTest : public ZombieWorldTest {
 protected:
  PlayerRig& Player(const Vector3& at) {
    rig_ = std::make_unique<PlayerRig>(tw.world(), at);
    rig_->player->SetLayer(Layer("Player"));
    return *rig_;
  }
  Transform& player() { return rig_->player->transform(); }
  void MovePlayer(const Vector3& to) { player().SetPosition(to); }

  // A trigger sphere tagged and layered like the player's noise sensor or a lure.
  SceneObject& Noise(const Vector3& at, float radius = 1.0f) {
    SceneObject& o = tw->CreateObject("Noise");
    o.SetTag("AwarenessTrigger");
    o.SetLayer(Layer("AwarenessTrigger"));
    o.transform().SetPosition(at);
    auto* sphere = o.AddComponent<SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = true;
    return o;
  }
  static std::size_t Named(World& world, const std::string& name, bool includeInactive) {
    std::size_t count = 0;
    world.VisitObjects(includeInactive, [&](SceneObject& o) {
      if (o.name() == name) ++count;
      return false;
    });
    return count;
  }

  std::unique_ptr<PlayerRig> rig_;
};

TEST_F(ZombieSensesTest, TheZombieChasesThePlayerItSeesAndWalksToWhereAWallHidHim) {
  Floor();
  Block("Wall", Vector3(3, 1, 3), Vector3(4, 2, 0.4f));
  BuildNavigation();
  Player(Vector3(-1, 0, 6));
  GhastZombieStateManager& zombie = WalkingZombie(Vector3(0, 0, 0));
  ZombieChaseTargetBehaviour& chase = zombie.chaseBehaviour;

  tw.StepSeconds(0.3);  // one sight search
  EXPECT_EQ(zombie.currentZombieState, ZombieStates::Chasing);
  EXPECT_EQ(chase.currentChasingTargetTag, "Player");
  EXPECT_EQ(chase.targetPosition.get(), &player());
  ASSERT_EQ(zombie.sightBehaviour.visibleTargets.size(), 1u);
  // Seen, not heard: taking a first target writes nothing.
  EXPECT_FALSE(tw.log().ContainsText("chasing"));

  // Behind the wall: the next search leaves the marker where the player was seen last.
  MovePlayer(Vector3(3, 0, 5));
  tw.StepSeconds(0.3);
  Transform* marker = chase.lastPlayerPosition.get();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->sceneObject().activeSelf());
  EXPECT_LT(FlatDistance(marker->position(), Vector3(3, 0, 5)), 0.05f);
  EXPECT_EQ(chase.targetPosition.get(), marker);
  EXPECT_TRUE(chase.currentChasingTargetTag.empty());
  EXPECT_TRUE(zombie.sightBehaviour.visibleTargets.empty());
  EXPECT_EQ(zombie.currentZombieState, ZombieStates::Chasing);

  // The player goes far away; the zombie walks round the wall to the marker and idles there.
  MovePlayer(Vector3(15, 0, 15));
  ASSERT_TRUE(StepUntil([&] { return zombie.currentZombieState == ZombieStates::Idle; }, 15.0));
  EXPECT_TRUE(tw.log().Contains(LogLevel::Message, "Destination Reached"));
  EXPECT_LT(FlatDistance(zombie.transform().position(), Vector3(3, 0, 5)), 0.9f);
  EXPECT_FALSE(marker->sceneObject().activeSelf());
  tw.StepFrames(1);  // the idle action lets go of the target
  EXPECT_FALSE(chase.targetPosition);
}

TEST_F(ZombieSensesTest, APlayerWhoLeavesTheSensorRangeLeavesTheMarkerWhereHeCrossedIt) {
  Floor();
  BuildNavigation();
  Player(Vector3(0, 0, 6));
  GhastZombieStateManager& zombie = WalkingZombie(Vector3(0, 0, 0));
  tw.StepSeconds(0.3);
  ASSERT_EQ(zombie.chaseBehaviour.currentChasingTargetTag, "Player");

  // Running off at 8 m/s, faster than a zombie runs.
  Transform* marker = zombie.chaseBehaviour.lastPlayerPosition.get();
  Vector3 crossedAt(0.0f);
  for (float z = 6.0f; z < 19.0f; z += 0.16f) {
    MovePlayer(Vector3(0, 0, z));
    tw.StepFrames(1);
    if (marker->sceneObject().activeSelf() && crossedAt == Vector3(0.0f))
      crossedAt = player().position();
  }
  ASSERT_TRUE(marker->sceneObject().activeSelf());
  EXPECT_LT(FlatDistance(marker->position(), crossedAt), 0.2f);
  EXPECT_EQ(zombie.chaseBehaviour.targetPosition.get(), marker);
  ASSERT_TRUE(StepUntil([&] { return zombie.currentZombieState == ZombieStates::Idle; }, 15.0));
  EXPECT_LT(FlatDistance(zombie.transform().position(), marker->position()), 0.9f);
  EXPECT_EQ(tw.log().CountText("Destination Reached"), 1u);
}

TEST_F(ZombieSensesTest, ASceneZombieHearsANoiseBehindItAndGoesToIt) {
  Floor();
  BuildNavigation();
  GhastZombieStateManager& zombie = WalkingZombie(Vector3(0, 0, 0));
  tw.StepFrames(2);
  SceneObject& noise = Noise(Vector3(0, 0, -8));
  tw.StepFrames(2);
  EXPECT_EQ(zombie.currentZombieState, ZombieStates::Chasing);
  EXPECT_EQ(zombie.chaseBehaviour.currentChasingTargetTag, "AwarenessTrigger");
  EXPECT_EQ(zombie.chaseBehaviour.targetPosition.get(), &noise.transform());
  // Going quiet (a player who stops running): the zombie walks to where the noise was.
  noise.GetComponent<SphereCollider>()->radius = 0.0f;
  tw.StepFrames(1);
  Transform* marker = zombie.chaseBehaviour.lastPlayerPosition.get();
  EXPECT_EQ(zombie.chaseBehaviour.targetPosition.get(), marker);
  EXPECT_LT(FlatDistance(marker->position(), Vector3(0, 0, -8)), 0.01f);
  EXPECT_TRUE(zombie.chaseBehaviour.currentChasingTargetTag.empty());
}

// Awareness triggers, free food in plain sight of a hungry zombie and waypoints under its feet
// are for scene zombies; a wave zombie goes for its spawner's target from its first step.
TEST_F(ZombieSensesTest, AWaveZombieIgnoresNoisesFoodAndWaypointsAndChasesTheSpawnersTarget) {
  Floor();
  BuildNavigation();
  SceneObject& target = tw->CreateObject("Spawner Target");
  target.transform().SetPosition(Vector3(0, 0, 12));
  SceneObject& path = tw->CreateObject("Patrol Path");
  SceneObject& waypoint = tw->CreateObject("Waypoint", &path.transform());
  waypoint.transform().SetPosition(Vector3(0, 0, 3));
  path.AddComponent<WaypointsPath>()->waypoints = {&waypoint.transform()};
  SceneObject& food = Food(Vector3(1, 0, 5));
  GhastZombieStateManager& zombie =
      WalkingZombie(Vector3(0, 0, 0), 0.0f, [&](SceneObject& o, GhastZombieStateManager& z) {
        o.AddComponent<SpawnHelper>()->Initialize(&target.transform(), 0, nullptr, nullptr);
        z.patrolBehaviour.PatrolPath = path.GetComponent<WaypointsPath>();
        z.eatingBehaviour.bellyFilledDuration = 0.0f;
        z.eatingBehaviour.depletionRate = 50.0f;
      });
  EXPECT_TRUE(zombie.IsWaveZombie());
  EXPECT_EQ(zombie.chaseBehaviour.targetPosition.get(), &target.transform());
  tw.StepFrames(1);
  EXPECT_EQ(zombie.currentZombieState, ZombieStates::Chasing);
  Noise(Vector3(0, 0, -4));
  for (int frame = 0; frame < 500; ++frame) {
    tw.StepFrames(1);
    ASSERT_EQ(zombie.currentZombieState, ZombieStates::Chasing) << "frame " << frame;
    ASSERT_EQ(zombie.chaseBehaviour.targetPosition.get(), &target.transform());
  }
  EXPECT_LT(zombie.eatingBehaviour.currentHunger, zombie.eatingBehaviour.Hunger);
  EXPECT_EQ(food.GetComponent<GhastZombieFood>()->_availability, FoodAvailability::Available);
  EXPECT_FALSE(tw.log().ContainsText("Destination Reached"));
  EXPECT_FALSE(tw.log().ContainsText("FOOD"));
  EXPECT_LT(FlatDistance(zombie.transform().position(), target.transform().position()), 1.0f);
}

// A wave zombie that has seen the player and then loses him keeps after him: a marker would
// strand it, since it does not notice reaching one.
TEST_F(ZombieSensesTest, AWaveZombieThatLosesThePlayerKeepsAfterHim) {
  Floor();
  BuildNavigation();
  Player(Vector3(0, 0, 6));
  GhastZombieStateManager& zombie =
      WalkingZombie(Vector3(0, 0, 0), 0.0f, [&](SceneObject& o, GhastZombieStateManager&) {
        o.AddComponent<SpawnHelper>()->Initialize(&player(), 0, nullptr, nullptr);
      });
  tw.StepSeconds(0.3);
  ASSERT_EQ(zombie.chaseBehaviour.currentChasingTargetTag, "Player");
  MovePlayer(Vector3(0, 0, -18));  // out of its sensor, behind it
  tw.StepSeconds(0.5);
  EXPECT_FALSE(zombie.chaseBehaviour.lastPlayerPosition->sceneObject().activeSelf());
  EXPECT_EQ(zombie.chaseBehaviour.targetPosition.get(), &player());
  EXPECT_EQ(zombie.currentZombieState, ZombieStates::Chasing);
}

// The wiring runs at creation and at every enabling: a zombie placed active is wired twice, with
// two sight routines (its search runs twice an interval), two sensors and two markers; a wave
// zombie, created active, parked inactive and then released, is wired a third time with only
// the routines of that last wiring running.
TEST_F(ZombieSensesTest, EveryWiringStartsItsOwnSightAndMakesItsOwnSensorAndMarker) {
  Floor();
  BuildNavigation();
  Food(Vector3(0, 0, 4));
  SceneObject& chased = tw->CreateObject("Chased");
  chased.SetTag("Player");
  chased.transform().SetPosition(Vector3(0, 0, -30));
  // Chasing the player, the zombie turns down the lower-ranked food at every search it makes.
  auto chasing = [&](GhastZombieStateManager& z) {
    z.chaseBehaviour.currentChasingTargetTag = "Player";
    z.chaseBehaviour.targetPosition = &chased.transform();
    z.currentZombieState = ZombieStates::Chasing;
  };
  auto searchesPerInterval = [&] {
    tw.StepSeconds(0.1);
    tw.log().Clear();
    tw.StepSeconds(1.0);
    return tw.log().CountText("Can't chase : Food because of low priority then : Player") / 4;
  };
  auto sensors = [](GhastZombieStateManager& z) {
    std::size_t count = 0;
    for (Transform* child : z.transform().children())
      count += child->sceneObject().name() == "Sensor Trigger";
    return count;
  };

  GhastZombieStateManager& placed = WalkingZombie(Vector3(0, 0, 0), 0.0f, {}, "Placed");
  chasing(placed);
  EXPECT_EQ(sensors(placed), 2u);
  EXPECT_EQ(Named(tw.world(), "Last Known Position", true), 2u);
  EXPECT_EQ(searchesPerInterval(), 2u);
  EXPECT_EQ(placed.AllColliders.size(), 3u);  // its capsule and both sensors, each once

  tw->DestroyNow(&placed.sceneObject());
  GhastZombieStateManager& wave = WalkingZombie(Vector3(0, 0, 0), 0.0f, {}, "Wave");
  wave.sceneObject().SetActive(false);
  SceneObject& target = tw->CreateObject("Spawner Target");
  wave.sceneObject().AddComponent<SpawnHelper>()->Initialize(&target.transform(), 0, nullptr,
                                                             nullptr);
  wave.sceneObject().SetActive(true);
  chasing(wave);
  EXPECT_EQ(sensors(wave), 3u);
  EXPECT_EQ(Named(tw.world(), "Last Known Position", true), 2u + 3u);
  EXPECT_EQ(searchesPerInterval(), 1u);
}

}  // namespace
}  // namespace ghast::testing
