#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/fps/Inventory.h"
#include "kit/fps/WeaponHandler.h"
#include "kit/fps/WeaponProceduralGambit.h"
#include "kit/fps/WeaponShooter.h"
#include "kit/fps/gc_StateManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetCache.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "player/CameraController.h"
#include "player/GambitFPSController.h"
#include "support/TestWorld.h"
#include "weapons/gc_AmmoManager.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast::testing {

inline std::shared_ptr<Template> LoadTemplate(World& world, const std::string& path) {
  std::string problem;
  auto found = AssetCache::Of(world).Load<Template>(path, problem);
  EXPECT_TRUE(found) << path << ": " << problem;
  return found;
}

// The player of a level as its template builds it, in code: the capsule (held still) with the
// controller, the noise sensor and the inventory; the main camera with its controller; the
// weapon camera with the weapon handler, holding copies of the firearm templates in order; and
// the level's HUD from its template, with the ammunition manager. The input record is in touch
// mode, so the tests own its flags as the on-screen buttons would. Everything first runs in the
// next frame, so fields can still be set, counts included.
struct WeaponRig {
  WeaponRig(World& world, const std::vector<std::string>& firearms,
            const Vector3& position = Vector3(0.0f)) {
    player = &world.CreateObject("Player");
    player->SetTag("Player");
    player->SetLayer(LayerMask::NameToLayer("Player"));
    player->transform().SetPosition(position);
    auto* capsule = player->AddComponent<CharacterController>();
    capsule->center = Vector3(0.0f, 1.0f, 0.0f);
    capsule->radius = 0.4f;
    player->AddComponent<gc_StateManager>();
    player->AddComponent<Inventory>();
    controller = player->AddComponent<GambitFPSController>();
    controller->lockMovement = true;
    controller->Inputs.usingMobileInputs = true;

    SceneObject& eye = world.CreateObject("Main Camera", &player->transform());
    eye.SetTag("MainCamera");
    eye.transform().SetLocalPosition(Vector3(0.0f, 1.7f, 0.0f));
    view = eye.AddComponent<Camera>();
    eye.AddComponent<CameraController>();
    SceneObject& weaponEye = world.CreateObject("Weapon Camera", &eye.transform());
    weaponEye.AddComponent<Camera>();
    SceneObject& holder = world.CreateObject("Weapons", &weaponEye.transform());
    handler = holder.AddComponent<WeaponHandler>();
    for (const std::string& path : firearms) {
      auto firearm = LoadTemplate(world, path);
      SceneObject* copy = firearm ? Instantiate(world, *firearm, &holder.transform()) : nullptr;
      if (!copy) continue;
      WeaponClassification entry;
      entry.WeaponObject = &copy->transform();
      entry.Weapon_ID = static_cast<int>(handler->Weapons.size()) + 1;
      handler->Weapons.push_back(entry);
      shooters.push_back(copy->GetComponent<WeaponShooter>());
    }
    if (auto hud = LoadTemplate(world, "templates/HUD.json")) Instantiate(world, *hud);
    ammo = gc_AmmoManager::Instance.get();
    EXPECT_NE(ammo, nullptr);
  }

  GambitFPSInputs& inputs() { return controller->Inputs; }
  WeaponShooter& shooter(std::size_t i = 0) { return *shooters.at(i); }
  Shoot& record(std::size_t i = 0) { return shooter(i).shooterProperties; }
  WeaponProceduralGambit& motion(std::size_t i = 0) {
    return *shooter(i).GetComponent<WeaponProceduralGambit>();
  }

  // Runs frames until no weapon is being taken out or put away (the level's first weapon is
  // taken out when the handler first runs).
  void StepUntilInHand(TestWorld& tw) {
    tw.StepFrames(1);
    for (int i = 0; i < 200 && (ammo->isEquipping || handler->switching()); ++i) tw.StepFrames(1);
    ASSERT_FALSE(ammo->isEquipping || handler->switching());
  }

  SceneObject* player = nullptr;
  GambitFPSController* controller = nullptr;
  Camera* view = nullptr;
  WeaponHandler* handler = nullptr;
  std::vector<WeaponShooter*> shooters;
  gc_AmmoManager* ammo = nullptr;
};

// A zombie made in code with the parts a shot meets: its root (tag "GhastZombie", layer
// "Zombie") with a capsule up to 1.6 m and its kinematic body, and a head bone with a kinematic
// body of its own carrying the head collider (tag "GhastZombieHead"), a sphere from 1.65 m to
// 1.95 m above the root.
inline GhastZombieStateManager& MakeZombie(World& world, const Vector3& position, int health) {
  SceneObject& root = world.CreateObject("Zombie");
  root.SetActive(false);
  root.SetTag("GhastZombie");
  root.SetLayer(LayerMask::NameToLayer("Zombie"));
  root.transform().SetPosition(position);
  auto* capsule = root.AddComponent<CapsuleCollider>();
  capsule->center = Vector3(0.0f, 0.8f, 0.0f);
  capsule->radius = 0.3f;
  capsule->height = 1.6f;
  auto* body = root.AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  auto* animator = root.AddComponent<Animator>();
  animator->controller = Ref<AnimatorController>(
      AssetCache::Of(world).LoadData<AnimatorController>("animators/Zombie.json"));
  root.AddComponent<NavMeshAgent>();
  root.AddComponent<AudioSource>()->playOnAwake = false;
  auto* zombie = root.AddComponent<GhastZombieStateManager>();
  zombie->ZombieHealthStats.Health = health;
  zombie->ZombieHealthStats.lookAtCameraOnHit = false;

  SceneObject& head = world.CreateObject("Head", &root.transform());
  head.SetLayer(LayerMask::NameToLayer("Ragdoll"));
  head.transform().SetLocalPosition(Vector3(0.0f, 1.65f, 0.0f));
  head.AddComponent<Rigidbody>()->isKinematic = true;
  SceneObject& hitbox = world.CreateObject("HeadHitbox", &head.transform());
  hitbox.SetTag("GhastZombieHead");
  hitbox.SetLayer(LayerMask::NameToLayer("Zombie"));
  auto* sphere = hitbox.AddComponent<SphereCollider>();
  sphere->center = Vector3(0.0f, 0.15f, 0.0f);
  sphere->radius = 0.15f;
  root.SetActive(true);
  return *zombie;
}

// A world of 0.02 s frames: one physics step a frame, so frames count physics steps.
class WeaponTest : public ::testing::Test {
 protected:
  WeaponTest() { tw.SetFrameSeconds(0.02); }

  TestWorld tw;
};

}  // namespace ghast::testing
