#pragma once

#include <functional>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/tween/TweenBuilder.h"

namespace ghast {

class Object;
class Transform;
class World;

// Where game code makes tweens. Each call animates one property of one target to `end` over
// `duration` seconds of game time with OutQuad unless SetEase names another curve, and hands
// back the builder for the rest of the set-up (see TweenBuilder):
//
//   Tweens::ScaleY(panel.transform(), 0.f, 0.2f).SetEase(Ease::InBack)
//       .OnComplete([this] { panel.SetActive(false); });
//
// The tween lives in its target's world and dies quietly with its target. UI opacity and
// colour tweens are one-line helpers over TweenFloat and TweenColor with the widget as target.
class Tweens {
 public:
  static TweenBuilder MoveLocal(Transform& target, const Vector3& end, float duration);
  static TweenBuilder MoveLocalX(Transform& target, float end, float duration);
  static TweenBuilder MoveLocalY(Transform& target, float end, float duration);
  static TweenBuilder MoveLocalZ(Transform& target, float end, float duration);
  static TweenBuilder Scale(Transform& target, const Vector3& end, float duration);
  static TweenBuilder Scale(Transform& target, float end, float duration);
  static TweenBuilder ScaleX(Transform& target, float end, float duration);
  static TweenBuilder ScaleY(Transform& target, float end, float duration);
  static TweenBuilder ScaleZ(Transform& target, float end, float duration);

  // A value read through `getter` (for the start) and written through `setter` every frame.
  // With a target, the tween stops when the target dies; with a world only, it runs until it
  // ends or its handle kills it.
  static TweenBuilder TweenFloat(Object& target, std::function<float()> getter,
                                 std::function<void(float)> setter, float end, float duration);
  static TweenBuilder TweenFloat(World& world, std::function<float()> getter,
                                 std::function<void(float)> setter, float end, float duration);
  static TweenBuilder TweenVector3(Object& target, std::function<Vector3()> getter,
                                   std::function<void(const Vector3&)> setter, const Vector3& end,
                                   float duration);
  static TweenBuilder TweenVector3(World& world, std::function<Vector3()> getter,
                                   std::function<void(const Vector3&)> setter, const Vector3& end,
                                   float duration);
  static TweenBuilder TweenColor(Object& target, std::function<Color()> getter,
                                 std::function<void(const Color&)> setter, const Color& end,
                                 float duration);
  static TweenBuilder TweenColor(World& world, std::function<Color()> getter,
                                 std::function<void(const Color&)> setter, const Color& end,
                                 float duration);

  // Stops every tween whose target is `target` (exactly that object: the tweens of its
  // transform or of its other components are not touched). With `complete`, each jumps to its
  // end value and runs its completion action first. Returns how many were stopped.
  static int Kill(Object& target, bool complete = false);
  static bool IsTweening(Object& target);
};

}  // namespace ghast
