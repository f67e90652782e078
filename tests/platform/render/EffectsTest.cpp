/*
 * Runs particle systems and trails frame by frame and counts what is alive after each stretch.
 * NewSystem prepares a system on an inactive object, and a test activates it, plays, pauses or
 * stops it and steps the world. For trails the object is moved first, and the frame that follows
 * may lay a point and drops those past their time. The lifetimes set by the fixtures, 1.05 s and
 * 0.35 s, end between frames of 0.1 s, so rounding cannot shift a count.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

// Frames of 0.1 s so counts are easy to follow.
class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() { tw.SetFrameSeconds(0.1); }
  ParticleSystem& NewSystem(bool playOnAwake = false) {
    SceneObject& o = tw->CreateObject("Sparks");
    // Has to come before AddComponent: on an active object the component would start with its
    // default playOnAwake, before the caller's value is set. The object is returned still
    // inactive, so callers can change more fields and must activate it themselves.
    o.SetActive(false);
    auto* p = o.AddComponent<ParticleSystem>();
    p->playOnAwake = playOnAwake;
    // A little over a second, so no particle dies on a frame boundary.
    p->startLifetime = 1.05f;
    p->emissionRate = 10.0f;
    p->duration = 1.0f;
    return *p;
  }
  TestWorld tw;
};

TEST_F(ParticleTest, EmitAddsAtOnceUpToTheCapAndTakesTheStartValues) {
  ParticleSystem& p = NewSystem();
  p.sceneObject().SetActive(true);
  p.maxParticles = 15;
  p.startColor = Color(1, 0, 0, 1);
  p.startSize = 0.2f;
  p.startSpeed = 3.0f;
  p.Emit(10);
  EXPECT_EQ(p.particleCount(), 10);
  EXPECT_FALSE(p.isPlaying()) << "emitting by hand does not start the system";
  // Ten are alive and the cap is 15, so five of these ten are added and the rest are dropped.
  p.Emit(10);
  EXPECT_EQ(p.particleCount(), 15);
  for (const Particle& particle : p.particles()) {
    EXPECT_EQ(particle.color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(particle.size, 0.2f);
    EXPECT_NEAR(glm::length(particle.velocity), 3.0f, 1e-4f);
    // Cone of 25°: every direction leans forward.
    EXPECT_GT(particle.velocity.z / 3.0f, std::cos(glm::radians(25.0f)) - 1e-4f);
  }
  // Particles fly and die after their lifetime, even in a stopped system.
  tw.StepFrames(5);
  EXPECT_EQ(p.particleCount(), 15);
  tw.StepFrames(6);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_TRUE(p.isStopped());
}

TEST_F(ParticleTest, OneShotRunsItsDurationThenStopsWhenTheLastParticleDies) {
  ParticleSystem& p = NewSystem(true);
  p.loop = false;
  p.sceneObject().SetActive(true);
  EXPECT_TRUE(p.isPlaying()) << "playOnAwake";
  tw.StepFrames(5);
  EXPECT_EQ(p.particleCount(), 5);
  tw.StepFrames(5);
  EXPECT_EQ(p.particleCount(), 10) << "ten emitted over the second, none dead yet";
  EXPECT_FALSE(p.isEmitting());
  EXPECT_TRUE(p.isPlaying()) << "until the last particle dies";
  // The last particle appears in frame 10 and dies in frame 21, when its age reaches 1.1 s. Twelve
  // more frames lead to frame 22, one to spare.
  tw.StepFrames(12);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_TRUE(p.isStopped());
}

TEST_F(ParticleTest, LoopingKeepsASteadyCountAndStopLetsParticlesFade) {
  ParticleSystem& p = NewSystem();
  p.sceneObject().SetActive(true);
  p.Play();
  tw.StepFrames(30);
  EXPECT_EQ(p.particleCount(), 11) << "one a frame, each alive for eleven frames";
  EXPECT_TRUE(p.isEmitting());
  EXPECT_LT(p.time(), p.duration);
  p.Stop();
  EXPECT_FALSE(p.isPlaying());
  EXPECT_FALSE(p.isStopped());
  tw.StepFrames(11);
  EXPECT_TRUE(p.isStopped());

  p.Play();
  tw.StepFrames(3);
  // The second argument removes the living particles at once, where the plain Stop above lets them
  // live out their time. The first decides whether child systems are stopped too.
  p.Stop(true, true);
  EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleTest, PauseFreezesAndDeactivationClears) {
  ParticleSystem& p = NewSystem();
  p.sceneObject().SetActive(true);
  p.Play();
  tw.StepFrames(3);
  p.Pause();
  const Vector3 held = p.particles()[0].position;
  // Twenty frames are 2 s, well past the lifetime, so the three particles survive only because
  // pausing stops their ageing as well as their flight.
  tw.StepFrames(20);
  EXPECT_EQ(p.particleCount(), 3);
  EXPECT_EQ(p.particles()[0].position, held);
  p.Play();
  tw.StepFrames(1);
  EXPECT_EQ(p.particleCount(), 4);
  p.sceneObject().SetActive(false);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isPlaying());
}

TEST_F(ParticleTest, PlayReachesChildSystemsAndDelaysAreKept) {
  ParticleSystem& parent = NewSystem();
  SceneObject& child = tw->CreateObject("Smoke", &parent.transform());
  auto* smoke = child.AddComponent<ParticleSystem>();
  smoke->playOnAwake = false;
  smoke->startDelay = 0.5f;
  smoke->emissionRate = 10.0f;
  parent.sceneObject().SetActive(true);
  parent.Play();
  EXPECT_TRUE(smoke->isPlaying());
  tw.StepFrames(5);
  EXPECT_EQ(smoke->particleCount(), 0);
  // The delay uses up the first five frames, 0.5 s. The next two emit one particle each at 10 a
  // second.
  tw.StepFrames(2);
  EXPECT_EQ(smoke->particleCount(), 2);
  parent.Stop(false);
  EXPECT_TRUE(smoke->isPlaying()) << "only the parent was asked";
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
  auto run = [](std::uint64_t seed) {
    TestWorld world(seed);
    SceneObject& o = world->CreateObject("Blood");
    auto* p = o.AddComponent<ParticleSystem>();
    p->shape = ParticleSystemShape::Sphere;
    p->simulationSpace = ParticleSimulationSpace::World;
    p->gravityModifier = 1.0f;
    world.StepFrames(20);
    std::vector<Vector3> out;
    for (const Particle& particle : p->particles()) out.push_back(particle.position);
    return out;
  };
  EXPECT_EQ(run(7), run(7));
  // Also guards the line above: if no particles were made, both lists would be empty and equal,
  // and this check would fail.
  EXPECT_NE(run(7), run(8));
}

TEST_F(ParticleTest, TimeScaleSlowsParticlesUnlessTheyRunOnRealTime) {
  ParticleSystem& slow = NewSystem();
  ParticleSystem& real = NewSystem();
  real.useUnscaledTime = true;
  for (ParticleSystem* p : {&slow, &real}) {
    p->sceneObject().SetActive(true);
    p->Play();
  }
  tw->time().SetTimeScale(0.5f);
  // Six frames are 0.6 s of real time but 0.3 s at half scale, so 10 a second gives 6 particles
  // against 3.
  tw.StepFrames(6);
  EXPECT_EQ(slow.particleCount(), 3);
  EXPECT_EQ(real.particleCount(), 6);
}

class TrailTest : public ::testing::Test {
 protected:
  TrailTest() {
    tw.SetFrameSeconds(0.1);
    trail = tw->CreateObject("Player").AddComponent<TrailRenderer>();
    trail->time = 0.35f;
    trail->minVertexDistance = 0.5f;
  }
  void MoveAndStep(float z) {
    trail->transform().SetPosition(Vector3(0, 0, z));
    tw.StepFrames(1);
  }
  TestWorld tw;
  TrailRenderer* trail = nullptr;
};

TEST_F(TrailTest, LaysPointsAsItMovesAndForgetsOldOnes) {
  MoveAndStep(0);
  MoveAndStep(0.2f);  // too close to the last point
  EXPECT_EQ(trail->positionCount(), 1);
  MoveAndStep(1);
  MoveAndStep(2);
  EXPECT_EQ(trail->positionCount(), 3);
  MoveAndStep(3);
  // The point laid at the first frame is 0.4 s old now.
  EXPECT_EQ(trail->positionCount(), 3);
  EXPECT_EQ(trail->GetPosition(0), Vector3(0, 0, 1));
  EXPECT_EQ(trail->GetPosition(2), Vector3(0, 0, 3));
  EXPECT_NEAR(trail->bounds().size().z, 2.0f + trail->startWidth, 1e-5f);

  // No more points are laid, but the old ones still age: the last, laid at z = 3, is 0.4 s old
  // after the four moves below.
  trail->emitting = false;
  MoveAndStep(4);
  MoveAndStep(5);
  MoveAndStep(6);
  MoveAndStep(7);
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, ColourAndWidthRunFromStartToEnd) {
  trail->startColor = Color(1, 0, 0, 0.7f);
  trail->endColor = Color(1, 0, 0, 0.0f);
  trail->startWidth = 1.0f;
  trail->endWidth = 0.0f;
  EXPECT_EQ(trail->ColorAt(0.0f), Color(1, 0, 0, 0.7f));
  EXPECT_NEAR(trail->ColorAt(0.5f).a, 0.35f, 1e-6f);
  EXPECT_EQ(trail->ColorAt(1.0f), Color(1, 0, 0, 0.0f));
  EXPECT_FLOAT_EQ(trail->WidthAt(0.25f), 0.75f);
}

TEST_F(TrailTest, AutodestructRemovesTheObjectOnceTheTrailIsGone) {
  trail->autodestruct = true;
  MoveAndStep(0);
  trail->emitting = false;
  // The single point is 0.3 s old after three frames, within the 0.35 s, and 0.4 s old after the
  // fourth. The object is looked up by name because trail belongs to what is removed.
  tw.StepFrames(3);
  EXPECT_NE(tw->Find("Player"), nullptr);
  tw.StepFrames(1);
  EXPECT_EQ(tw->Find("Player"), nullptr);
}

}  // namespace
}  // namespace ghast::testing
