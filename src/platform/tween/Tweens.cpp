/*
 * Turns typed requests into the manager's single form: an end value in four floats, a property tag
 * and, for getter and setter tweens, the callbacks. A small builder function describes the tween,
 * MakeFor ties it to a target and picks the world, and Make hands it to that world's manager,
 * which is added on first use. The overloads that take a World skip MakeFor, so those tweens carry
 * no target. Kill and IsTweening only look the manager up, so asking never creates one.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"

namespace ghast {
namespace {

using State = TweenManager::TweenState;
using Setup = TweenManager::TweenSetup;

// A tween as the calls below describe it, before the builder's settings.
struct NewTween {
  State state;
  Setup setup;
};

// Components and scene objects name their own world; any other object falls back to the current
// one, which may be null, so callers test the result. For such an object, Kill and IsTweening look
// in whichever world is current then, so it must be the one the tween was made in.
World* WorldOf(Object& target) {
  if (auto* c = dynamic_cast<Component*>(&target)) return &c->world();
  if (auto* o = dynamic_cast<SceneObject*>(&target)) return &o->world();
  return World::Current();
}

TweenBuilder Make(World* world, NewTween tween) {
  // Null can only come from MakeFor, as the World overloads pass the address of a reference. The
  // inert builder lets the caller's chain of settings go on without a check.
  if (!world) {
    Log::EngineWarning("a tween was asked for with no world to run it; it was not made");
    return TweenManager::InertBuilder();
  }
  return world->GetOrAddSystem<TweenManager>().Create(std::move(tween.state),
                                                      std::move(tween.setup));
}

TweenBuilder MakeFor(Object& target, NewTween tween) {
  // Tested before WorldOf, so a dead object is never asked for its world; unlike a missing world,
  // it logs nothing.
  if (!target.IsAlive()) return TweenManager::InertBuilder();
  // Kept as an id, not a pointer, so the manager can resolve it each time and notice that the
  // object is gone.
  tween.state.target = target.id();
  // Resolving gives null both for a dead target and for a tween without one; this flag tells the
  // two apart.
  tween.state.hasTarget = true;
  return Make(WorldOf(target), std::move(tween));
}

// Sets only what all kinds of tween share. The other fields keep their defaults, such as one loop
// and no delay, until the builder changes them.
NewTween Basic(TweenProperty property, const Vector4& end, float duration) {
  NewTween n;
  n.state.property = property;
  n.state.duration = duration;
  n.setup.end = end;
  return n;
}

NewTween TransformTween(TweenProperty property, int axis, const Vector4& end, float duration) {
  NewTween n = Basic(property, end, duration);
  // Narrowing loses nothing, since the callers here pass only 0, 1 or 2; the whole-vector
  // properties pass 0 as a filler.
  n.state.axis = static_cast<std::uint8_t>(axis);
  return n;
}

// The end value travels in x whichever axis is meant: MoveLocalY to 5 gives an end of (5, 0, 0, 0)
// with axis 1.
TweenBuilder Axis(Transform& target, TweenProperty property, int axis, float end, float duration) {
  return MakeFor(target, TransformTween(property, axis, Vector4(end, 0, 0, 0), duration));
}

// The callbacks are stored as they come, without the wrapper that vectors and colours get, so an
// empty one reaches the manager still empty.
NewTween FloatTween(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration) {
  NewTween n = Basic(TweenProperty::Float, Vector4(end, 0, 0, 0), duration);
  n.setup.getFloat = std::move(getter);
  n.state.setFloat = std::move(setter);
  return n;
}

NewTween VectorTween(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                     const Vector3& end, float duration) {
  NewTween n = Basic(TweenProperty::Value, Vector4(end, 0), duration);
  // The wrapper owns the getter, because it is called long after this function has returned. The
  // vector is padded with a zero w, which the setter drops again; without a getter the start is
  // the zero vector.
  n.setup.get = [g = std::move(getter)] { return Vector4(g ? g() : Vector3(0.0f), 0); };
  n.setup.set = [f = std::move(setter)](const Vector4& v) {
    if (f) f(Vector3(v));
  };
  return n;
}

NewTween ColorTween(std::function<Color()> getter, std::function<void(const Color&)> setter,
                    const Color& end, float duration) {
  NewTween n = Basic(TweenProperty::Value, Vector4(end.r, end.g, end.b, end.a), duration);
  // All four channels are carried, so alpha is animated along with the colour. Without a getter
  // the start is a default Color.
  n.setup.get = [g = std::move(getter)] {
    const Color c = g ? g() : Color();
    return Vector4(c.r, c.g, c.b, c.a);
  };
  n.setup.set = [f = std::move(setter)](const Vector4& v) {
    if (f) f(Color(v.x, v.y, v.z, v.w));
  };
  return n;
}

}  // namespace

TweenBuilder Tweens::MoveLocal(Transform& target, const Vector3& end, float duration) {
  return MakeFor(target,
                 TransformTween(TweenProperty::LocalPosition, 0, Vector4(end, 0), duration));
}
TweenBuilder Tweens::MoveLocalX(Transform& target, float end, float duration) {
  return Axis(target, TweenProperty::LocalPositionAxis, 0, end, duration);
}
TweenBuilder Tweens::MoveLocalY(Transform& target, float end, float duration) {
  return Axis(target, TweenProperty::LocalPositionAxis, 1, end, duration);
}
TweenBuilder Tweens::MoveLocalZ(Transform& target, float end, float duration) {
  return Axis(target, TweenProperty::LocalPositionAxis, 2, end, duration);
}
TweenBuilder Tweens::Scale(Transform& target, const Vector3& end, float duration) {
  return MakeFor(target, TransformTween(TweenProperty::LocalScale, 0, Vector4(end, 0), duration));
}
TweenBuilder Tweens::Scale(Transform& target, float end, float duration) {
  // One number fills all three axes, so 2 becomes (2, 2, 2).
  return Scale(target, Vector3(end), duration);
}
TweenBuilder Tweens::ScaleX(Transform& target, float end, float duration) {
  return Axis(target, TweenProperty::LocalScaleAxis, 0, end, duration);
}
TweenBuilder Tweens::ScaleY(Transform& target, float end, float duration) {
  return Axis(target, TweenProperty::LocalScaleAxis, 1, end, duration);
}
TweenBuilder Tweens::ScaleZ(Transform& target, float end, float duration) {
  return Axis(target, TweenProperty::LocalScaleAxis, 2, end, duration);
}

// Pass as target the object that the callbacks use, since its death is what ends the calls to
// them.
TweenBuilder Tweens::TweenFloat(Object& target, std::function<float()> getter,
                                std::function<void(float)> setter, float end, float duration) {
  return MakeFor(target, FloatTween(std::move(getter), std::move(setter), end, duration));
}
// No object's death stops this tween, so whatever the callbacks capture must outlive it, or the
// handle must be killed first.
TweenBuilder Tweens::TweenFloat(World& world, std::function<float()> getter,
                                std::function<void(float)> setter, float end, float duration) {
  return Make(&world, FloatTween(std::move(getter), std::move(setter), end, duration));
}
TweenBuilder Tweens::TweenVector3(Object& target, std::function<Vector3()> getter,
                                  std::function<void(const Vector3&)> setter, const Vector3& end,
                                  float duration) {
  return MakeFor(target, VectorTween(std::move(getter), std::move(setter), end, duration));
}
TweenBuilder Tweens::TweenVector3(World& world, std::function<Vector3()> getter,
                                  std::function<void(const Vector3&)> setter, const Vector3& end,
                                  float duration) {
  return Make(&world, VectorTween(std::move(getter), std::move(setter), end, duration));
}
TweenBuilder Tweens::TweenColor(Object& target, std::function<Color()> getter,
                                std::function<void(const Color&)> setter, const Color& end,
                                float duration) {
  return MakeFor(target, ColorTween(std::move(getter), std::move(setter), end, duration));
}
TweenBuilder Tweens::TweenColor(World& world, std::function<Color()> getter,
                                std::function<void(const Color&)> setter, const Color& end,
                                float duration) {
  return Make(&world, ColorTween(std::move(getter), std::move(setter), end, duration));
}

int Tweens::Kill(Object& target, bool complete) {
  World* world = WorldOf(target);
  // Null when the world has no manager yet, which simply means there is nothing to stop.
  TweenManager* m = world ? world->GetSystem<TweenManager>() : nullptr;
  return m ? m->KillTarget(target.id(), complete) : 0;
}

bool Tweens::IsTweening(Object& target) {
  World* world = WorldOf(target);
  TweenManager* m = world ? world->GetSystem<TweenManager>() : nullptr;
  return m && m->IsTweening(target.id());
}

}  // namespace ghast
