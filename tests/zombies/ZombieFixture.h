#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetCache.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "support/TestWorld.h"
#include "zombies/GhastZombieFood.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast::testing {

// A world of 0.02 s frames (one physics step a frame) and zombies made in code: an object with
// the game's zombie animator, a navigation agent, an audio source and the state manager,
// configured before it is created as the author would have set it.
class ZombieTest : public ::testing::Test {
 protected:
  ZombieTest() { tw.SetFrameSeconds(0.02); }

  using Configure = std::function<void(SceneObject&, GhastZombieStateManager&)>;

  GhastZombieStateManager& MakeZombie(const Configure& configure = {},
                                      const std::string& name = "Zombie") {
    SceneObject& o = tw->CreateObject(name);
    o.SetActive(false);
    Animator* animator = o.AddComponent<Animator>();
    animator->controller = Ref<AnimatorController>(
        AssetCache::Of(tw.world()).LoadData<AnimatorController>("animators/Zombie.json"));
    o.AddComponent<NavMeshAgent>();
    o.AddComponent<AudioSource>()->playOnAwake = false;
    auto* zombie = o.AddComponent<GhastZombieStateManager>();
    if (configure) configure(o, *zombie);
    o.SetActive(true);
    return *zombie;
  }

  static Animator& AnimatorOf(GhastZombieStateManager& zombie) {
    return *zombie.GetComponent<Animator>();
  }

  TestWorld tw;
};

// Zombies that walk, see and touch: a navigation-static floor (and walls), the zombie's body as
// the template has it (a kinematic capsule on the layer "Zombie", through which its trigger
// contacts reach it) and its senses as the template sets them.
class ZombieWorldTest : public ZombieTest {
 protected:
  static int Layer(const char* name) { return LayerMask::NameToLayer(name); }

  // A box that is both navigation geometry and a solid collider on "Default".
  SceneObject& Block(const std::string& name, const Vector3& center, const Vector3& size) {
    SceneObject& o = tw->CreateObject(name);
    o.SetNavigationStatic(true);
    o.transform().SetPosition(center);
    o.transform().SetLocalScale(size);
    o.AddComponent<MeshFilter>()->meshName = "Box";
    o.AddComponent<BoxCollider>();
    return o;
  }
  // A 40 m floor whose top is at y = 0.
  // A carcass the zombies can feed on: tagged "Food", on the food layer, a trigger sphere.
  SceneObject& Food(const Vector3& at) {
    SceneObject& o = tw->CreateObject("Carcass");
    o.SetTag("Food");
    o.SetLayer(Layer("Food"));
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>()->isTrigger = true;
    o.AddComponent<GhastZombieFood>();
    return o;
  }
  SceneObject& Floor() { return Block("Floor", Vector3(0.0f, -0.5f, 0.0f), Vector3(40, 1, 40)); }
  void BuildNavigation() { ASSERT_TRUE(tw->GetOrAddSystem<NavigationSystem>().RebuildFromScene()); }

  // The zombie of the template: body, walking values and senses (sight 10 m in a 120 degree
  // cone, attack 2 m in 90 degrees, both stopped by "Default" colliders).
  static void TemplateZombie(SceneObject& o, GhastZombieStateManager& z) {
    o.SetLayer(LayerMask::NameToLayer("Zombie"));
    auto* capsule = o.AddComponent<CapsuleCollider>();
    capsule->center = Vector3(0.0f, 0.8f, 0.0f);
    capsule->radius = 0.3f;
    capsule->height = 1.6f;
    auto* body = o.AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* agent = o.GetComponent<NavMeshAgent>();
    agent->angularSpeed = 240.0f;
    agent->acceleration = 6.0f;
    agent->stoppingDistance = 0.3f;
    agent->radius = 0.35f;
    agent->height = 1.8f;
    const std::uint32_t obstacles = LayerMask::GetMask({"Default"});
    z.sightBehaviour.Angle = 120.0f;
    z.sightBehaviour.targetMask = LayerMask::GetMask({"Player", "Food"});
    z.sightBehaviour.obstacleMask = obstacles;
    z.sightBehaviour.targetsToDetect = {{"Player", 3}, {"AwarenessTrigger", 2}, {"Food", 1}};
    z.attackBehaviour.Angle = 90.0f;
    z.attackBehaviour.targetMask = LayerMask::GetMask({"Player"});
    z.attackBehaviour.obstacleMask = obstacles;
    z.ZombieHealthStats.lookAtCameraOnHit = false;
  }

  GhastZombieStateManager& WalkingZombie(const Vector3& position, float yaw = 0.0f,
                                         const Configure& more = {},
                                         const std::string& name = "Zombie") {
    return MakeZombie(
        [&](SceneObject& o, GhastZombieStateManager& z) {
          o.transform().SetPosition(position);
          o.transform().SetEulerAngles(Vector3(0.0f, yaw, 0.0f));
          TemplateZombie(o, z);
          if (more) more(o, z);
        },
        name);
  }

  // Steps frames until `done` holds, at most `seconds`; true when it came to hold.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    const double end = tw->time().unscaledTime() + seconds;
    while (tw->time().unscaledTime() < end) {
      tw.StepFrames(1);
      if (done()) return true;
    }
    return done();
  }

  static float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::distance(Vector3(a.x, 0.0f, a.z), Vector3(b.x, 0.0f, b.z));
  }
};

}  // namespace ghast::testing
