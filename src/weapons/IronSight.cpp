/*
 * Moves a weapon between its rest pose and its aimed pose while blending the camera, the vignette
 * and the time scale alongside. Init stores the view values to return to and must run before
 * tweenIronSight, which ends at once without a weapon. Each call to tweenIronSight runs one
 * direction, and canTween decides which: an aim-in needs it true, an aim-out needs it false. The
 * weapon's pose is computed from two stored end points, whereas BlendView works on from whatever
 * value it finds.
 */
#include "weapons/IronSight.h"

#include "platform/core/World.h"
#include "platform/reflection/Registration.h"
#include "platform/render/Camera.h"
#include "platform/routines/RoutineWait.h"

namespace ghast {
namespace {

// The normalised blend of two rotations along the shorter way round.
Quaternion Nlerp(const Quaternion& from, Quaternion to, float k) {
  // A quaternion and its negative are the same rotation, so flipping the sign changes the path but
  // not the end.
  if (glm::dot(from, to) < 0.0f) to = -to;
  // Blending component by component shortens the quaternion between the ends; normalising makes it
  // a pure rotation again.
  return glm::normalize(Quaternion(from.w + (to.w - from.w) * k, from.x + (to.x - from.x) * k,
                                   from.y + (to.y - from.y) * k, from.z + (to.z - from.z) * k));
}

// One frame of the zoom, the vignette and the slow motion toward their targets.
void BlendView(World& world, const Ref<Transform>& vignette, float fov, float vignetteScale,
               float timescale, float k) {
  // Starts from the current value, so steps compound: from 60 toward 50, a factor of 0.5 gives 55,
  // and 0.75 on the next step gives 51.25.
  if (Camera* view = Camera::main(world)) view->fieldOfView = glm::mix(view->fieldOfView, fov, k);
  if (Transform* v = vignette.get())
    v->SetLocalScale(glm::mix(v->localScale(), Vector3(vignetteScale), k));
  world.time().SetTimeScale(glm::mix(world.time().timeScale(), timescale, k));
}

}  // namespace

void IronSight::Init(float fov, float timescale, Transform* wpnObject) {
  cacheFov = fov;
  cacheTimescale = timescale;
  _weaponObject = wpnObject;
  // The weapon is needed here only to reach the world in which the vignette is looked up.
  if (!vignetteImage && wpnObject)
    if (SceneObject* vignette = wpnObject->world().Find("ScreenVignett"))
      vignetteImage = &vignette->transform();
  const Transform* vignette = vignetteImage.get();
  // One axis is enough, because BlendView writes the same scale to all three.
  cacheVignetteScale = vignette ? vignette->localScale().x : 1.0f;
}

Routine IronSight::tweenIronSight(bool ironSightInput) {
  Transform* weapon = _weaponObject.get();
  if (!weapon) co_return;
  World& world = weapon->world();
  // Taken once in practice: the first routine runs while the weapon rests.
  if (cachePos == Vector3(0.0f)) {
    // A zero cachePos stands for "not taken yet". The rest pose has to be read before the loops
    // below start moving the weapon.
    cacheRot = weapon->localRotation();
    cachePos = weapon->localPosition();
  }
  const Quaternion aimedRotation = QuaternionFromEuler(tweenRotation);
  const float duration = ironsightTweenDuration;

  if (ironSightInput) {
    if (!canTween) co_return;
    // Cleared before the first step so that a routine started meanwhile sees the aim under way.
    canTween = false;
    float e = 0.0f;
    while (e < duration) {
      // An aim-out that ends while this loop is running sets canTween to true; writing it on each
      // step holds it false for the rest of the aim-in.
      canTween = false;
      const float k = e / duration;
      // Fetched again after every wait, since the weapon may have gone in the meantime.
      weapon = _weaponObject.get();
      if (!weapon) co_return;
      // With a duration of 0.25, e = 0.1 gives k = 0.4, which is 40% of the way from rest to aim.
      weapon->SetLocalPosition(glm::mix(cachePos, tweenPosition, k));
      weapon->SetLocalRotation(Nlerp(cacheRot, aimedRotation, k));
      BlendView(world, vignetteImage, tweenFOVTo, tweenVignetteScaleTo, tweenTimescaleTo, k);
      e += world.time().deltaTime();
      co_await NextFrame();
    }
    // The loop's last k is below 1, so the exact pose is set here. With a duration of 0 the loop
    // is skipped and the weapon jumps straight to it.
    if ((weapon = _weaponObject.get())) {
      weapon->SetLocalPosition(tweenPosition);
      weapon->SetLocalRotation(aimedRotation);
    }
    co_return;
  }

  if (canTween) co_return;
  float e = 0.0f;
  while (e < duration) {
    const float k = e / duration;
    weapon = _weaponObject.get();
    if (!weapon) co_return;
    // Starts from the full aimed pose, not from where the weapon is now.
    weapon->SetLocalPosition(glm::mix(tweenPosition, cachePos, k));
    weapon->SetLocalRotation(Nlerp(aimedRotation, cacheRot, k));
    BlendView(world, vignetteImage, cacheFov, cacheVignetteScale, cacheTimescale, k);
    e += world.time().deltaTime();
    co_await NextFrame();
  }
  // Only from here on can a new aim-in start.
  canTween = true;
  if ((weapon = _weaponObject.get())) {
    weapon->SetLocalPosition(cachePos);
    weapon->SetLocalRotation(cacheRot);
  }
}

GHAST_REGISTER_RECORD(IronSight) {
  type.Field("useIronsight", &IronSight::useIronsight);
  type.Field("canTween", &IronSight::canTween);
  type.Field("vignetteImage", &IronSight::vignetteImage);
  type.Field("tweenPosition", &IronSight::tweenPosition);
  type.Field("tweenRotation", &IronSight::tweenRotation);
  type.Field("tweenFOVTo", &IronSight::tweenFOVTo);
  type.Field("tweenVignetteScaleTo", &IronSight::tweenVignetteScaleTo);
  type.Field("tweenTimescaleTo", &IronSight::tweenTimescaleTo);
  type.Field("ironsightTweenDuration", &IronSight::ironsightTweenDuration);
  type.Field("cacheFov", &IronSight::cacheFov);
  type.Field("cacheVignetteScale", &IronSight::cacheVignetteScale);
  type.Field("cacheTimescale", &IronSight::cacheTimescale);
  type.Field("cachePos", &IronSight::cachePos);
  type.Field("cacheRot", &IronSight::cacheRot);
  type.Field("_weaponObject", &IronSight::_weaponObject);
}

}  // namespace ghast
