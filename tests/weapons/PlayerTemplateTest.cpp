#include <gtest/gtest.h>

#include "WeaponRig.h"
#include "kit/fps/ProjectilesPooler.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "weapons/WeaponProjectile.h"

namespace ghast::testing {
namespace {

// The level's own player and HUD templates, played with the desktop bindings: the left mouse
// button fires, "e" takes the next weapon.
TEST_F(WeaponTest, ThePlayerTemplateCarriesTheRifleAndTheLauncher) {
  SceneObject& floor = tw->CreateObject("Floor");
  floor.transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
  floor.AddComponent<BoxCollider>()->size = Vector3(40.0f, 1.0f, 40.0f);
  auto player = LoadTemplate(tw.world(), "templates/Player.json");
  auto hud = LoadTemplate(tw.world(), "templates/HUD.json");
  ASSERT_TRUE(player && hud);
  SceneObject* root = Instantiate(tw.world(), *player);
  Instantiate(tw.world(), *hud);
  ASSERT_NE(root, nullptr);
  auto* handler = root->GetComponentInChildren<WeaponHandler>();
  ASSERT_NE(handler, nullptr);
  ASSERT_EQ(handler->Weapons.size(), 2u);
  InputSystem& input = tw->GetOrAddSystem<InputSystem>();

  tw.StepSeconds(1.0);
  gc_AmmoManager& ammo = *gc_AmmoManager::Instance.get();
  EXPECT_EQ(ammo._currentWeapon.get(), handler->Weapons[0].WeaponObject.get());
  EXPECT_EQ(ammo.currentWeaponCurrentAmmoText->text, "30");
  EXPECT_EQ(ammo.currentWeaponTotalAmmoText->text, "120");
  EXPECT_FLOAT_EQ(ammo.WeaponHUD->alpha, 1.0f);

  input.FeedKey(KeyCode::Mouse0, true);
  tw.StepSeconds(0.5);
  input.FeedKey(KeyCode::Mouse0, false);
  EXPECT_LT(ammo.currentWeaponCurrentAmmo, 30);
  EXPECT_GT(ammo.currentWeaponCurrentAmmo, 23);

  // The launcher fires once a second, counted from when it is first taken out.
  input.FeedKey(KeyCode::E, true);
  tw.StepSeconds(1.5);
  input.FeedKey(KeyCode::E, false);
  EXPECT_EQ(ammo._currentWeapon.get(), handler->Weapons[1].WeaponObject.get());
  EXPECT_EQ(ammo.currentWeaponCurrentAmmoText->text, "1");

  input.FeedKey(KeyCode::Mouse0, true);
  tw.StepFrames(2);
  input.FeedKey(KeyCode::Mouse0, false);
  tw.StepFrames(2);
  int flying = 0;
  for (const WeaponProjectile* rocket : tw->FindObjectsOfType<WeaponProjectile>())
    flying += rocket->inFlight() ? 1 : 0;
  EXPECT_EQ(flying, 1);
  EXPECT_EQ(ProjectilesPooler::Instance->WaitingCount("Rocket"), 5);
  // The empty launcher reloads from its reserve while the trigger is still held.
  EXPECT_EQ(ammo.currentWeaponTotalAmmo, 5);
}

}  // namespace
}  // namespace ghast::testing
