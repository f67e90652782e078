#include "platform/tween/Tweens.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"

namespace ghast {
namespace {

using State = TweenManager::TweenState;

World* WorldOf(Object& target) {
  if (auto* c = dynamic_cast<Component*>(&target)) return &c->world();
  if (auto* o = dynamic_cast<SceneObject*>(&target)) return &o->world();
  return World::Current();
}

TweenBuilder Make(World* world, State state) {
  if (!world) {
    Log::EngineWarning("a tween was asked for with no world to run it; it was not made");
    return TweenManager::InertBuilder();
  }
  return world->GetOrAddSystem<TweenManager>().Create(std::move(state));
}

TweenBuilder MakeFor(Object& target, State state) {
  if (!target.IsAlive()) return TweenManager::InertBuilder();
  state.target = target.id();
  state.hasTarget = true;
  return Make(WorldOf(target), std::move(state));
}

State TransformState(TweenProperty property, int axis, const Vector4& end, float duration) {
  State s;
  s.property = property;
  s.axis = static_cast<std::uint8_t>(axis);
  s.end = end;
  s.duration = duration;
  return s;
}

TweenBuilder Axis(Transform& target, TweenProperty property, int axis, float end, float duration) {
  return MakeFor(target, TransformState(property, axis, Vector4(end, 0, 0, 0), duration));
}

State FloatState(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
  State s;
  s.property = TweenProperty::Float;
  s.end = Vector4(end, 0, 0, 0);
  s.duration = duration;
  s.Extras().getFloat = std::move(getter);
  s.setFloat = std::move(setter);
  return s;
}

State VectorState(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                  const Vector3& end, float duration) {
  State s;
  s.end = Vector4(end, 0);
  s.duration = duration;
  s.Extras().get = [g = std::move(getter)] { return Vector4(g ? g() : Vector3(0.0f), 0); };
  s.Extras().set = [f = std::move(setter)](const Vector4& v) {
    if (f) f(Vector3(v));
  };
  return s;
}

State ColorState(std::function<Color()> getter, std::function<void(const Color&)> setter,
                 const Color& end, float duration) {
  State s;
  s.end = Vector4(end.r, end.g, end.b, end.a);
  s.duration = duration;
  s.Extras().get = [g = std::move(getter)] {
    const Color c = g ? g() : Color();
    return Vector4(c.r, c.g, c.b, c.a);
  };
  s.Extras().set = [f = std::move(setter)](const Vector4& v) {
    if (f) f(Color(v.x, v.y, v.z, v.w));
  };
  return s;
}

}  // namespace

TweenBuilder Tweens::MoveLocal(Transform& target, const Vector3& end, float duration) {
  return MakeFor(target,
                 TransformState(TweenProperty::LocalPosition, 0, Vector4(end, 0), duration));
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
  return MakeFor(target, TransformState(TweenProperty::LocalScale, 0, Vector4(end, 0), duration));
}
TweenBuilder Tweens::Scale(Transform& target, float end, float duration) {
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

TweenBuilder Tweens::TweenFloat(Object& target, std::function<float()> getter,
                                std::function<void(float)> setter, float end, float duration) {
  return MakeFor(target, FloatState(std::move(getter), std::move(setter), end, duration));
}
TweenBuilder Tweens::TweenFloat(World& world, std::function<float()> getter,
                                std::function<void(float)> setter, float end, float duration) {
  return Make(&world, FloatState(std::move(getter), std::move(setter), end, duration));
}
TweenBuilder Tweens::TweenVector3(Object& target, std::function<Vector3()> getter,
                                  std::function<void(const Vector3&)> setter, const Vector3& end,
                                  float duration) {
  return MakeFor(target, VectorState(std::move(getter), std::move(setter), end, duration));
}
TweenBuilder Tweens::TweenVector3(World& world, std::function<Vector3()> getter,
                                  std::function<void(const Vector3&)> setter, const Vector3& end,
                                  float duration) {
  return Make(&world, VectorState(std::move(getter), std::move(setter), end, duration));
}
TweenBuilder Tweens::TweenColor(Object& target, std::function<Color()> getter,
                                std::function<void(const Color&)> setter, const Color& end,
                                float duration) {
  return MakeFor(target, ColorState(std::move(getter), std::move(setter), end, duration));
}
TweenBuilder Tweens::TweenColor(World& world, std::function<Color()> getter,
                                std::function<void(const Color&)> setter, const Color& end,
                                float duration) {
  return Make(&world, ColorState(std::move(getter), std::move(setter), end, duration));
}

int Tweens::Kill(Object& target, bool complete) {
  World* world = WorldOf(target);
  TweenManager* m = world ? world->GetSystem<TweenManager>() : nullptr;
  return m ? m->KillTarget(target.id(), complete) : 0;
}

bool Tweens::IsTweening(Object& target) {
  World* world = WorldOf(target);
  TweenManager* m = world ? world->GetSystem<TweenManager>() : nullptr;
  return m && m->IsTweening(target.id());
}

}  // namespace ghast
