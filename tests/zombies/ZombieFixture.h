#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetCache.h"
#include "platform/navigation/NavMeshAgent.h"
#include "support/TestWorld.h"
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

}  // namespace ghast::testing
