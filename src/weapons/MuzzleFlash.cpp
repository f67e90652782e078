/*
 * Creates a particle effect under the muzzle once and replays that same instance. SpawnMuzzleFlash
 * has to run before PlayMuzzleFlash, which does nothing while `flash` is empty.
 */
#include "weapons/MuzzleFlash.h"

#include "platform/content/Instantiate.h"
#include "platform/core/World.h"
#include "platform/physics/LayerMask.h"
#include "platform/reflection/Registration.h"

namespace ghast {

void MuzzleFlash::SpawnMuzzleFlash() {
  Transform* muzzle = muzzleFlashLocation.get();
  if (!muzzleFlash || !muzzle) return;
  SceneObject* copy = Instantiate(muzzle->world(), *muzzleFlash);
  if (!copy) return;
  const int layer = LayerMask::NameToLayer("Weapon");
  // A negative index means there is no such layer; the copy then keeps the layers it came with.
  if (layer >= 0) {
    copy->SetLayer(layer);
    for (Transform* child : copy->transform().children()) child->sceneObject().SetLayer(layer);
  }
  copy->transform().SetParent(muzzle, true);
  // Set after parenting, because a local position is relative to the parent: zero now means the
  // muzzle itself.
  copy->transform().SetLocalPosition(Vector3(0.0f));
  // Searched on the copy's top object.
  flash = copy->GetComponent<ParticleSystem>();
}

void MuzzleFlash::PlayMuzzleFlash() {
  if (ParticleSystem* system = flash.get()) system->Play();
}

GHAST_REGISTER_RECORD(MuzzleFlash) {
  type.Field("muzzleFlash", &MuzzleFlash::muzzleFlash);
  type.Field("muzzleFlashLocation", &MuzzleFlash::muzzleFlashLocation);
  type.Field("flash", &MuzzleFlash::flash);
}

}  // namespace ghast
