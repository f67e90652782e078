/*
 * Builds a small survival level in code and follows the wave spawner from level start to the win.
 * At start the spawner fills each wave with inactive zombies; after a delay of about 5 s it moves
 * them to spawn points near the player, as many as the points have room for. A death reports back
 * to it, which releases the next zombie or ends the wave, and after the last wave the win handler
 * may pay its coins. Tests step to just before and just after the delay, and read the spawner's
 * own lists and counters to see which stage it has reached.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "core/CoinManager.h"
#include "outcome/GameWin.h"
#include "platform/content/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "zombies/SpawnHelper.h"
#include "zombies/WaveSpawner.h"

namespace ghast::testing {
namespace {

// A survival level made in code: a player at the origin, spawn points, a banner, a win handler
// paying 50 coins, and zombie templates with nothing but a state manager.
class WaveSpawnerTest : public ZombieTest {
 protected:
  WaveSpawnerTest() {
    player = &tw->CreateObject("Player");
    player->SetTag("Player");
    SceneObject& banner = tw->CreateObject("WavesHUD");
    banner.AddComponent<CanvasGroup>()->alpha = 0.0f;
    label = tw->CreateObject("Text", &banner.transform()).AddComponent<Text>();
    wallet = tw->CreateObject("Wallet").AddComponent<CoinManager>();
    tw->CreateObject("GameWin").AddComponent<CanvasGroup>();
    SceneObject& hud = tw->CreateObject("HUD");
    // Kept inactive until the reward is set, so the win handler never runs with another amount.
    hud.SetActive(false);
    hud.AddComponent<GameWin>()->CoinsToGive = 50;
    hud.SetActive(true);
  }

  // Makes a template from JSON text instead of a stored file. The name is pasted into the text as
  // it is, so it must not contain quotes or backslashes; it also becomes the start of the names of
  // the zombies made from it.
  AssetRef<Template> ZombieType(const std::string& name) {
    std::vector<ContentError> errors;
    auto made = Template::FromJson(
        Json::parse(R"({"objects": [{"id": 1, "name": ")" + name +
                    R"(", "components": [{"type": "GhastZombieStateManager"}]}]})"),
        "templates/" + name + ".json", errors);
    EXPECT_TRUE(errors.empty());
    return AssetRef<Template>("templates/" + name + ".json", std::move(made));
  }

  Transform& Point(const Vector3& position) {
    SceneObject& o = tw->CreateObject("SpawnPoint");
    o.transform().SetPosition(position);
    return o.transform();
  }

  // Creates the spawner inactive and switches it on only when its waves and points are in place,
  // since it reads them when it starts. It also sets the spawner member, so call this before
  // Released().
  WaveSpawner& Spawner(std::vector<Wave> waves, std::vector<WaveSpawnPoint> points,
                       bool winOnEnd = true) {
    SceneObject& o = tw->CreateObject("WaveSpawner");
    o.SetActive(false);
    spawner = o.AddComponent<WaveSpawner>();
    spawner->_Waves = std::move(waves);
    spawner->_SpawnPoints = std::move(points);
    spawner->GameWinOnEnd = winOnEnd;
    o.SetActive(true);
    return *spawner;
  }

  static Wave MakeWave(int size, std::vector<AssetRef<Template>> types) {
    Wave w;
    w.NoOfZombies = size;
    w._ZombieTypes = std::move(types);
    return w;
  }
  // maxAllowed limits how many zombies of the point are alive at one time, not how many it
  // releases in all.
  static WaveSpawnPoint At(Transform& point, int maxAllowed) {
    WaveSpawnPoint p;
    p.SpawnPoint = &point;
    p.maxAllowed = maxAllowed;
    return p;
  }

  // The zombies of a wave the spawner has released and that are still alive.
  std::vector<GhastZombieStateManager*> Released(int wave) {
    std::vector<GhastZombieStateManager*> out;
    // A reference can be empty after its zombie is destroyed, and zombies still waiting are
    // inactive, so both are passed over.
    for (const Ref<SceneObject>& z : spawner->_Waves[static_cast<std::size_t>(wave)]._myZombies)
      if (z && z->activeSelf() && z->GetComponent<SpawnHelper>())
        out.push_back(z->GetComponent<GhastZombieStateManager>());
    return out;
  }
  // More damage than any zombie here survives. The spawner reacts within the call, so its counters
  // can be checked without stepping a frame.
  static void Kill(GhastZombieStateManager* zombie) { zombie->ZombieHealthStats.onDamage(1000); }

  SceneObject* player = nullptr;
  Text* label = nullptr;
  CoinManager* wallet = nullptr;
  WaveSpawner* spawner = nullptr;
};

TEST_F(WaveSpawnerTest, LevelStartCreatesOneOfEachTypeAndFillsEachWaveToItsSize) {
  AssetRef<Template> walker = ZombieType("Walker"), runner = ZombieType("Runner");
  WaveSpawner& s = Spawner({MakeWave(5, {walker, runner}), MakeWave(1, {walker, runner})},
                           {At(Point({5, 0, 0}), 2)});
  tw.StepFrames(1);

  const auto& first = s._Waves[0]._myZombies;
  const auto& second = s._Waves[1]._myZombies;
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(first[0]->name(), "Walker Wave : 0");
  EXPECT_EQ(first[1]->name(), "Runner Wave : 0");
  // A wave smaller than its list of types still gets one of each.
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0]->name(), "Walker Wave : 1");
  EXPECT_EQ(second[1]->name(), "Runner Wave : 1");
  // Five for the first wave and two for the second, which asked for one but has two types.
  EXPECT_EQ(s._totalZombiesSpawned, 7);
  for (const auto* wave : {&first, &second})
    for (const Ref<SceneObject>& z : *wave) {
      EXPECT_FALSE(z->activeSelf());
      EXPECT_EQ(z->transform().parent(), &s.transform());
    }
  EXPECT_EQ(s._currentWave, 0);
  // This counts the zombies released in the current wave, not those created, so it is still 0.
  EXPECT_EQ(s._currentWaveTotalZombies, 0);
}

TEST_F(WaveSpawnerTest, ReleasesAfterTheDelayAndEachDeathReleasesOneMoreAtOnce) {
  Transform& point = Point({0, 0, 8});
  WaveSpawner& s = Spawner({MakeWave(5, {ZombieType("Walker")})}, {At(point, 2)});
  // 4.9 s falls just short of the delay and the 0.2 s below carry it past, which pins the delay to
  // between 4.9 and 5.1 s.
  tw.StepSeconds(4.9);
  EXPECT_TRUE(Released(0).empty());
  tw.StepSeconds(0.2);

  std::vector<GhastZombieStateManager*> out = Released(0);
  ASSERT_EQ(out.size(), 2u);
  for (GhastZombieStateManager* zombie : out) {
    EXPECT_EQ(zombie->transform().parent(), &point);
    EXPECT_EQ(zombie->transform().position(), point.position());
    auto* helper = zombie->GetComponent<SpawnHelper>();
    EXPECT_EQ(helper->Target.get(), &player->transform());
    EXPECT_EQ(helper->_mySpawnPoint.get(), &point);
    EXPECT_EQ(helper->_myWave, 0);
  }
  EXPECT_EQ(s._SpawnPoints[0].currentlySpawned, 2);

  Kill(out[0]);  // the next one comes at once, without a new delay
  // The dead zombie leaves the wave's list, 5 - 1 = 4, and its place at the point goes to the
  // next: 2 - 1 + 1 = 2. Released so far are 2 + 1 = 3.
  EXPECT_EQ(s._Waves[0]._myZombies.size(), 4u);
  EXPECT_EQ(Released(0).size(), 2u);
  EXPECT_EQ(s._currentWaveTotalZombies, 3);
  EXPECT_EQ(s._SpawnPoints[0].currentlySpawned, 2);
}

TEST_F(WaveSpawnerTest, SpawnPointsBeyondReachOfTheTargetAreNeverUsed) {
  Transform& far = Point({0, 0, 16});
  Transform& near = Point({0, 0, -10});
  // The far point, 16 m from the player, comes first and has room for all three, so only its
  // distance can keep it unused. The near one, at 10 m, takes a single zombie and leaves two
  // waiting.
  WaveSpawner& s = Spawner({MakeWave(3, {ZombieType("Walker")})}, {At(far, 5), At(near, 1)});
  tw.StepSeconds(5.5);
  std::vector<GhastZombieStateManager*> out = Released(0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->transform().parent(), &near);
  EXPECT_EQ(s._SpawnPoints[0].currentlySpawned, 0);
  EXPECT_TRUE(tw.log().Contains(LogLevel::Message, "No spawn Point Found"));

  // The player walks off: with every point out of reach a death releases nobody.
  player->transform().SetPosition(Vector3(0, 0, 40));
  // The death frees the near point's only place, but that point is now 50 m from the player and
  // the far one 24 m.
  Kill(out[0]);
  tw.StepFrames(2);
  EXPECT_TRUE(Released(0).empty());
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique among the cases.
struct EndCase {
  const char* name;
  bool winOnEnd;
  int coins;
};

class WaveEndTest : public WaveSpawnerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WaveEndTest, BannersCountTheWavesAndTheLastOneWinsTheLevel) {
  const EndCase& c = GetParam();
  AssetRef<Template> walker = ZombieType("Walker");
  WaveSpawner& s = Spawner({MakeWave(1, {walker}), MakeWave(1, {walker})},
                           {At(Point({0, 0, 8}), 2)}, c.winOnEnd);
  tw.StepSeconds(5.1);
  EXPECT_EQ(label->text, "Wave 1");
  Kill(Released(0).at(0));
  EXPECT_EQ(label->text, "Wave 1 Survived !");
  // The index counts from 0 and moves on as soon as the wave ends, while the banner counts from 1.
  EXPECT_EQ(s._currentWave, 1);
  tw.StepSeconds(4.9);
  EXPECT_TRUE(Released(1).empty());  // the next wave waits its delay again
  tw.StepSeconds(0.2);
  EXPECT_EQ(label->text, "Wave 2");
  Kill(Released(1).at(0));
  EXPECT_EQ(label->text, "All waves Survived !");
  EXPECT_TRUE(tw.log().Contains(LogLevel::Message, "All Zombies Dead, Starting next wave : 2"));
  EXPECT_TRUE(tw.log().Contains(LogLevel::Message, "Waves Finished!!!"));
  // Longer than a wave's delay, so a routine left waiting would have run by now and shown up as a
  // second finish or a second reward.
  tw.StepSeconds(6.0);
  EXPECT_EQ(wallet->Coins(), c.coins);
  EXPECT_EQ(tw.log().CountText("Waves Finished!!!"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveEndTest,
                         ::testing::Values(EndCase{"WinsTheLevel", true, 50},
                                           EndCase{"StopsWithoutEndingTheLevel", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first of two deaths in one frame leaves a wave routine waiting; it must neither release
// from a wave past the last nor win the level a second time (the win pays its reward on every
// call).
TEST_F(WaveSpawnerTest, TheLastTwoZombiesDyingTogetherWinTheLevelOnce) {
  WaveSpawner& s = Spawner({MakeWave(2, {ZombieType("Walker")})}, {At(Point({0, 0, 8}), 2)});
  tw.StepSeconds(5.1);
  std::vector<GhastZombieStateManager*> out = Released(0);
  ASSERT_EQ(out.size(), 2u);
  Kill(out[0]);
  Kill(out[1]);
  tw.StepSeconds(8.0);
  EXPECT_EQ(wallet->Coins(), 50);
  // One past the only wave, whose index is 0; using it as an index into the waves would read
  // beyond the list.
  EXPECT_EQ(s._currentWave, 1);
  EXPECT_EQ(tw.log().CountText("Waves Finished!!!"), 1u);
}

TEST_F(WaveSpawnerTest, AZombieTheSpawnerDidNotReleaseDiesWithoutTouchingTheWaves) {
  WaveSpawner& s = Spawner({MakeWave(3, {ZombieType("Walker")})}, {At(Point({0, 0, 8}), 2)});
  tw.StepSeconds(5.1);
  GhastZombieStateManager& loner = MakeZombie();
  tw.log().Clear();
  Kill(&loner);
  tw.StepFrames(2);
  // Had the loner counted as one of the wave's dead, the list would be down to 2 and the released
  // count up to 3.
  EXPECT_EQ(s._Waves[0]._myZombies.size(), 3u);
  EXPECT_EQ(s._SpawnPoints[0].currentlySpawned, 2);
  EXPECT_EQ(s._currentWaveTotalZombies, 2);
  EXPECT_EQ(Released(0).size(), 2u);
}

TEST_F(WaveSpawnerTest, MissingPiecesAreReportedAndNobodyIsReleased) {
  struct Case {
    const char* warning;
    bool target;
    bool points;
    bool waves;
  };
  for (const Case& c : {Case{"Please assign a Target", false, true, true},
                        Case{"Please assign Spawn Points", true, false, true},
                        Case{"Please Create at least one Wave to start!", true, true, false}}) {
    SCOPED_TRACE(c.warning);
    // Each case needs a world of its own, since the one of the fixture already has a player.
    TestWorld level;
    level.SetFrameSeconds(0.02);
    // No test assigns a Target; the spawner takes the object tagged "Player", so leaving that out
    // leaves it without one.
    if (c.target) level->CreateObject("Player").SetTag("Player");
    SceneObject& o = level->CreateObject("WaveSpawner");
    o.SetActive(false);
    auto* s = o.AddComponent<WaveSpawner>();
    if (c.waves) s->_Waves = {MakeWave(2, {ZombieType("Walker")})};
    if (c.points) s->_SpawnPoints = {At(level->CreateObject("Point").transform(), 2)};
    o.SetActive(true);
    level.StepSeconds(6.0);
    EXPECT_TRUE(level.log().Contains(LogLevel::Warning, c.warning));
    for (const Transform* child : s->transform().children())
      EXPECT_FALSE(child->sceneObject().activeSelf()) << child->sceneObject().name();
  }
}

}  // namespace
}  // namespace ghast::testing
