#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scenes/SceneManager.h"
#include "player/GambitFPSController.h"
#include "support/InOrder.h"
#include "support/TestWorld.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast::testing {
namespace {

const char* StateName(ZombieStates state) {
  switch (state) {
    case ZombieStates::Idle:
      return "Idle";
    case ZombieStates::Patrolling:
      return "Patrolling";
    case ZombieStates::Chasing:
      return "Chasing";
    case ZombieStates::Hit:
      return "Hit";
    case ZombieStates::Attacking:
      return "Attacking";
    case ZombieStates::Eating:
      return "Eating";
    case ZombieStates::Die:
      return "Die";
  }
  return "?";
}

// The test level "ZombiePatrol" played headless: three zombies placed on two patrol paths, two
// carcasses, walls to hide behind and the player, moved by the script as a runner would move.
// Every frame the script notes each zombie's state changes and the log's new lines, so a
// failure shows the story as it went.
class ZombiePatrolSceneTest : public ::testing::Test {
 protected:
  ZombiePatrolSceneTest() {
    tw.SetFrameSeconds(0.02);
    SceneManager::Of(tw.world()).LoadScene("ZombiePatrol");
    tw.StepFrames(1);
    for (GhastZombieStateManager* zombie : tw->FindObjectsOfType<GhastZombieStateManager>())
      zombies.push_back({zombie, zombie->currentZombieState, {}, false});
    player = GambitFPSController::Instance.get();
  }

  struct Watched {
    GhastZombieStateManager* zombie;
    ZombieStates last;
    std::vector<ZombieStates> states;
    bool toMarker = false;
  };

  GhastZombieStateManager* Zombie(const std::string& name) {
    for (Watched& w : zombies)
      if (w.zombie->sceneObject().name() == name) return w.zombie;
    return nullptr;
  }
  const std::vector<ZombieStates>& StatesOf(const GhastZombieStateManager* zombie) {
    for (Watched& w : zombies)
      if (w.zombie == zombie) return w.states;
    static const std::vector<ZombieStates> none;
    return none;
  }

  void Frame() {
    tw.StepFrames(1);
    char at[16];
    std::snprintf(at, sizeof at, "%6.2f ", tw->time().time());
    for (Watched& w : zombies) {
      const ZombieChaseTargetBehaviour& chase = w.zombie->chaseBehaviour;
      const bool toMarker =
          chase.targetPosition && chase.targetPosition.get() == chase.lastPlayerPosition.get();
      if (toMarker && !w.toMarker)
        story.push_back(at + w.zombie->sceneObject().name() + ": to the last known position");
      w.toMarker = toMarker;
      const ZombieStates now = w.zombie->currentZombieState;
      if (now == w.last) continue;
      w.last = now;
      w.states.push_back(now);
      story.push_back(at + w.zombie->sceneObject().name() + ": " + StateName(now));
    }
    const auto& entries = tw.log().entries();
    for (; logged < entries.size(); ++logged) story.push_back(at + entries[logged].text);
  }
  // Frames until `done` holds, at most `seconds`.
  bool Until(const std::function<bool()>& done, double seconds) {
    const double end = tw->time().time() + seconds;
    while (tw->time().time() < end) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // The player runs to `to` at `speed` metres a second.
  void RunTo(const Vector3& to, float speed = 6.0f) {
    Transform& body = player->transform();
    for (;;) {
      const Vector3 from = body.position();
      const Vector3 flat(to.x - from.x, 0.0f, to.z - from.z);
      const float left = glm::length(flat);
      const float step = speed * 0.02f;
      if (left <= step) {
        body.SetPosition(Vector3(to.x, from.y, to.z));
        Frame();
        return;
      }
      body.SetPosition(from + flat * (step / left));
      Frame();
    }
  }
  std::string Story() const {
    std::string text = "\n";
    for (const std::string& line : story) text += line + "\n";
    return text;
  }

  TestWorld tw;
  std::vector<Watched> zombies;
  GambitFPSController* player = nullptr;
  std::vector<std::string> story;
  std::size_t logged = 0;
};

TEST_F(ZombiePatrolSceneTest, AZombieOnItsRoundsChasesThePlayerAndLosesHimBehindAWall) {
  ASSERT_EQ(zombies.size(), 3u);
  ASSERT_NE(player, nullptr);
  GhastZombieStateManager* north = Zombie("Zombie North");
  ASSERT_NE(north, nullptr);
  EXPECT_EQ(tw.log().Count(LogLevel::Warning) + tw.log().Count(LogLevel::Error), 0u) << Story();

  // The rounds: every zombie idles out its delay and patrols; the north one reaches its first
  // waypoint and idles there.
  ASSERT_TRUE(Until(
      [&] {
        return north->currentZombieState == ZombieStates::Idle &&
               tw.log().ContainsText("Destination Reached");
      },
      10.0))
      << Story();
  for (Watched& w : zombies)
    EXPECT_NE(std::find(w.states.begin(), w.states.end(), ZombieStates::Patrolling), w.states.end())
        << w.zombie->sceneObject().name() << Story();

  // The player steps out five metres in front of it.
  const Vector3 seenAt = north->transform().position() + north->transform().forward() * 5.0f;
  player->transform().SetPosition(Vector3(seenAt.x, 0.0f, seenAt.z));
  ASSERT_TRUE(Until([&] { return north->currentZombieState == ZombieStates::Chasing; }, 0.5))
      << Story();
  EXPECT_EQ(north->chaseBehaviour.currentChasingTargetTag, "Player");
  const int health = player->Health.currentHealth;
  ASSERT_TRUE(Until([&] { return north->currentZombieState == ZombieStates::Attacking; }, 4.0))
      << Story();
  ASSERT_TRUE(Until([&] { return player->Health.currentHealth < health; }, 4.0)) << Story();

  // He runs round the west end of the middle wall and crouches behind it.
  RunTo(Vector3(-7.5f, 0, 1.5f));
  RunTo(Vector3(-7.5f, 0, -1.5f));
  RunTo(Vector3(-2.0f, 0, -1.2f));
  Transform* marker = north->chaseBehaviour.lastPlayerPosition.get();
  ASSERT_NE(marker, nullptr);
  ASSERT_TRUE(Until([&] { return north->chaseBehaviour.targetPosition.get() == marker; }, 2.0))
      << Story();
  const Vector3 lastSeen = marker->position();
  // Then he slips away for good; the zombie walks to where it lost him and idles there.
  player->transform().SetPosition(Vector3(13, 0, 13));
  const std::size_t arrivals = tw.log().CountText("Destination Reached");
  ASSERT_TRUE(Until([&] { return north->currentZombieState == ZombieStates::Idle; }, 12.0))
      << Story();
  EXPECT_GT(tw.log().CountText("Destination Reached"), arrivals) << Story();
  const Vector3 at = north->transform().position();
  EXPECT_LT(glm::distance(Vector3(at.x, 0, at.z), Vector3(lastSeen.x, 0, lastSeen.z)), 1.0f)
      << Story();
  EXPECT_FALSE(marker->sceneObject().activeSelf());
  // And back to its rounds.
  ASSERT_TRUE(Until([&] { return north->currentZombieState == ZombieStates::Patrolling; }, 4.0))
      << Story();

  using S = ZombieStates;
  EXPECT_TRUE(InOrder(StatesOf(north), {S::Patrolling, S::Idle, S::Chasing, S::Attacking,
                                        S::Chasing, S::Idle, S::Patrolling}))
      << Story();
  EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u) << Story();
  RecordProperty("story", Story());
}

}  // namespace
}  // namespace ghast::testing
