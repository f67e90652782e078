#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/routines/Routine.h"

namespace ghast {

// Aiming down sights, held by a firearm: the weapon glides to its aimed pose, the main camera
// zooms in, the screen vignette grows and the whole game slows down; releasing reverses it.
// The weapon's pose blends between fixed end points; the field of view, the vignette and the
// time scale blend from the value of the moment, so they close in on their targets quickly
// without reaching them exactly.
struct IronSight {
  bool useIronsight = true;
  // True while the weapon rests; false from the first step of an aim-in until an aim-out ends.
  bool canTween = true;
  // Unless set in the scene, the HUD object named "ScreenVignett", found by Init.
  Ref<Transform> vignetteImage;
  // The weapon's aimed local pose (rotation in Euler degrees).
  Vector3 tweenPosition{0.0f};
  Vector3 tweenRotation{0.0f};
  float tweenFOVTo = 50.0f;
  float tweenVignetteScaleTo = 1.0f;
  float tweenTimescaleTo = 0.5f;
  // Seconds of game time for the aim-in and for the aim-out.
  float ironsightTweenDuration = 0.25f;
  // What an aim-out returns to, taken by Init.
  float cacheFov = 0.0f;
  float cacheVignetteScale = 0.0f;
  float cacheTimescale = 0.0f;
  // The weapon's rest pose, taken by the first aim routine.
  Vector3 cachePos{0.0f};
  Quaternion cacheRot{1.0f, 0.0f, 0.0f, 0.0f};
  Ref<Transform> _weaponObject;

  // Once, when the firearm first runs: the main camera's field of view and the time scale of
  // that moment, and the weapon that moves.
  void Init(float fov, float timescale, Transform* wpnObject);
  // Aims in (true) or out (false); ends at once when the weapon is already there or on its way.
  // The firearm starts it every physics step with the player's aim wish. The record must outlive
  // the routine: start it on the component that holds the record.
  Routine tweenIronSight(bool ironSightInput);
};

}  // namespace ghast
