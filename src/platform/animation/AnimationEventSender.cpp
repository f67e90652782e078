/*
 * Delivers one clip event by walking the object's components in order, looking up the named method
 * on each and calling it with the argument its kind asks for.
 */
#include "platform/animation/AnimationEventSender.h"

#include "platform/animation/AnimationEvent.h"
#include "platform/core/SceneObject.h"
#include "platform/reflection/MethodCall.h"
#include "platform/reflection/TypeInfo.h"

namespace ghast {
namespace {

MethodArgument ArgumentFor(ArgumentKind kind, const AnimationEvent& e) {
  switch (kind) {
    case ArgumentKind::Bool:
      return e.intParameter != 0;
    case ArgumentKind::Int:
      return e.intParameter;
    case ArgumentKind::Float:
      return e.floatParameter;
    case ArgumentKind::Text:
      return e.stringParameter;
    case ArgumentKind::None:
    case ArgumentKind::Object:
      break;
  }
  return {};
}

}  // namespace

bool AnimationEventSender::Send(SceneObject& target, const AnimationEvent& event) {
  bool received = false;
  // By index: a receiver may add components (they are not called this time).
  const std::size_t count = target.components().size();
  // Both bounds are needed: `count` keeps out components added by a receiver, and the current size
  // covers a list that has become shorter.
  for (std::size_t i = 0; i < count && i < target.components().size(); ++i) {
    if (!target.IsAlive() || !target.activeInHierarchy()) break;
    Component* c = target.components()[i].get();
    if (!c->IsAlive()) continue;
    const MethodInfo* method = FindCallableMethod(*c, event.functionName);
    if (!method) continue;
    // Set before the call, so the event counts as received even if this receiver ends the loop.
    received = true;
    CallMethod(*c, event.functionName, ArgumentFor(method->argument, event));
  }
  return received;
}

}  // namespace ghast
