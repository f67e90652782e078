#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "platform/scenes/SceneManager.h"
#include "support/InOrder.h"

namespace ghast::testing {
namespace {

// The test level "PlayerTest" played headless through the input layer's scripted feed only:
// the player walks a square on the floor, runs and jumps onto the box, runs off it and over the
// end of the ledge, and falls far enough to be hurt. The script decides when to press from what
// it sees of the player, as a person at the keyboard would.
class ScriptedRunTest : public ::testing::Test {
 protected:
  ScriptedRunTest() {
    SceneManager::Of(tw.world()).LoadScene("PlayerTest");
    tw.StepFrames(1);
    player = GambitFPSController::Instance.get();
    if (gc_StateManager* sensor = gc_StateManager::Instance.get())
      states.push_back(sensor->currentPlayerState);
  }

  // One frame, noting the player's state whenever it changes.
  void Frame() {
    tw.StepFrames(1);
    const PlayerStates now = gc_StateManager::Instance->currentPlayerState;
    if (states.empty() || states.back() != now) states.push_back(now);
    heard = std::max(heard, gc_StateManager::Instance->sensorRadius);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Frames until `done` holds, at most `limit`; false when it never did.
  bool Until(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Hold(KeyCode key) { input.FeedKey(key, true); }
  void Let(KeyCode key) { input.FeedKey(key, false); }
  Vector3 Position() const { return player->transform().position(); }
  bool Grounded() const { return player->charController->isGrounded(); }

  TestWorld tw;
  InputSystem& input = InputOf(tw.world());
  GambitFPSController* player = nullptr;
  std::vector<PlayerStates> states;
  float heard = 0.0f;
};

TEST_F(ScriptedRunTest, WalkASquareJumpOntoTheBoxAndFallFromTheLedge) {
  ASSERT_TRUE(player);
  using S = PlayerStates;
  Frames(60);  // drops onto the floor and stands
  const Vector3 start = Position();
  EXPECT_NEAR(start.y, 0.0f, 0.05f);
  EXPECT_EQ(states.back(), S::Idle);

  // The square: forward, right, back, left, a second each.
  Vector3 low = start, high = start;
  for (KeyCode key : {KeyCode::W, KeyCode::D, KeyCode::S, KeyCode::A}) {
    Hold(key);
    for (int i = 0; i < 60; ++i) {
      Frame();
      low = glm::min(low, Position());
      high = glm::max(high, Position());
    }
    Let(key);
    Frames(30);
  }
  EXPECT_GT(high.z - start.z, 0.8f);
  EXPECT_GT(high.x - start.x, 0.8f);
  EXPECT_LT(glm::distance(Position(), start), 0.4f) << "back where it started";
  EXPECT_NEAR(Position().y, 0.0f, 0.05f);
  const std::size_t squareEnd = states.size();

  // Run at the box (its near face at z = 3, its top at 0.8) and jump a little before it.
  Hold(KeyCode::W);
  Hold(KeyCode::LeftShift);
  ASSERT_TRUE(Until([&] { return Position().z > 0.5f; }));
  Hold(KeyCode::Space);
  Frame();
  Let(KeyCode::Space);
  ASSERT_TRUE(Until([&] { return !Grounded(); }, 5));
  ASSERT_TRUE(Until([&] { return Grounded(); }, 120));
  Let(KeyCode::W);
  Let(KeyCode::LeftShift);
  Frames(40);
  EXPECT_NEAR(Position().y, 0.8f, 0.05f) << "standing on the box";
  EXPECT_EQ(player->Health.currentHealth, 100);

  // Off the far side of the box, along the floor and over the end of the ledge.
  tw.log().Clear();
  Hold(KeyCode::W);
  Hold(KeyCode::LeftShift);
  ASSERT_TRUE(Until([&] { return Position().y < -2.0f; }, 600));
  Let(KeyCode::W);
  Let(KeyCode::LeftShift);
  ASSERT_TRUE(Until([&] { return Grounded(); }, 600));
  Frames(30);
  EXPECT_NEAR(Position().y, -100.0f, 0.05f) << "on the ground below";

  const std::vector<std::string> messages = tw.log().Texts(LogLevel::Message);
  const auto fall = std::find_if(messages.begin(), messages.end(), [](const std::string& m) {
    return m.rfind("Fall Damage : ", 0) == 0;
  });
  ASSERT_NE(fall, messages.end());
  const int damage = std::stoi(fall->substr(14));
  EXPECT_GE(damage, 50) << "more than two seconds of falling at 25 a second";
  EXPECT_EQ(player->Health.currentHealth, 100 - damage);
  EXPECT_EQ(gc_PlayerHealthManager::Instance->currentHealth, 100 - damage);
  EXPECT_TRUE(player->enabled()) << "hurt, not dead";

  const std::vector<PlayerStates> square(states.begin(), states.begin() + squareEnd);
  EXPECT_EQ(square, (std::vector<PlayerStates>{S::Jumping, S::Landing, S::Idle, S::Walking, S::Idle,
                                               S::Walking, S::Idle, S::Walking, S::Idle, S::Walking,
                                               S::Idle}))
      << "the drop at the start, then each side of the square";
  const std::vector<PlayerStates> afterSquare(states.begin() + squareEnd, states.end());
  EXPECT_TRUE(InOrder(afterSquare, {S::Running, S::Jumping, S::Landing, S::Idle,    // the box
                                    S::Running, S::Jumping, S::Landing,             // off it
                                    S::Running, S::Jumping, S::Landing, S::Idle}))  // the fall
      << "the jump, the step down and the fall";
  EXPECT_FLOAT_EQ(heard, player->Locomotion.HearRange) << "running was heard";
}

}  // namespace
}  // namespace ghast::testing
