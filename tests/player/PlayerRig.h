#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "kit/fps/gc_StateManager.h"
#include "platform/content/AssetCache.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "player/CameraController.h"
#include "player/GambitFPSController.h"
#include "player/gc_PlayerHealthManager.h"
#include "support/TestWorld.h"

namespace ghast::testing {

// A static floor whose top is at y = 0.
inline SceneObject& MakeFloor(World& world, float size = 60.0f) {
  SceneObject& floor = world.CreateObject("Floor");
  floor.transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
  floor.AddComponent<BoxCollider>()->size = Vector3(size, 1.0f, size);
  return floor;
}

// The player as the level template builds it, in code: the capsule with the controller and the
// noise sensor, the camera tagged "MainCamera" with its controller one metre seventy up. The
// controller first runs in the next frame, so its fields can still be set.
struct PlayerRig {
  explicit PlayerRig(World& world, const Vector3& position = Vector3(0.0f)) {
    player = &world.CreateObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition(position);
    capsule = player->AddComponent<CharacterController>();
    capsule->center = Vector3(0.0f, 1.0f, 0.0f);
    capsule->radius = 0.4f;
    states = player->AddComponent<gc_StateManager>();
    controller = player->AddComponent<GambitFPSController>();
    SceneObject& eye = world.CreateObject("Main Camera", &player->transform());
    eye.SetTag("MainCamera");
    eye.transform().SetLocalPosition(Vector3(0.0f, 1.7f, 0.0f));
    view = eye.AddComponent<Camera>();
    camera = eye.AddComponent<CameraController>();
  }

  SceneObject* player = nullptr;
  CharacterController* capsule = nullptr;
  gc_StateManager* states = nullptr;
  GambitFPSController* controller = nullptr;
  Camera* view = nullptr;
  CameraController* camera = nullptr;
};

// The level's HUD from its template (the bars, the HUD groups, the vignettes, the inactive
// mobile controls), with its health display.
inline gc_PlayerHealthManager* MakeHud(World& world) {
  std::string problem;
  auto hud = AssetCache::Of(world).Load<Template>("templates/HUD.json", problem);
  EXPECT_TRUE(hud) << problem;
  if (!hud) return nullptr;
  SceneObject* root = Instantiate(world, *hud);
  return root ? root->GetComponent<gc_PlayerHealthManager>() : nullptr;
}

inline InputSystem& InputOf(World& world) {
  return world.GetOrAddSystem<InputSystem>();
}

}  // namespace ghast::testing
