/*
 * Finds a registered method by name and runs it on the object that has it. Immediate calls,
 * existence checks and delayed calls all go through Lookup, so they agree on which method a name
 * means. Delayed calls are queued in the world's RoutineSystem under the component and method
 * name, the same pair that cancels or queries them, and come back through CallMethod when due.
 * Static initialisation here also installs CallMethod as the caller behind BoundEvent.
 */
#include "platform/reflection/MethodCall.h"

#include "platform/core/BoundEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/routines/RoutineSystem.h"

namespace ghast {
namespace {

struct Found {
  const BoundMethod* method = nullptr;
  Object* holder = nullptr;
};

Found Lookup(const Object& target, std::string_view name) {
  const TypeRegistry& registry = TypeRegistry::Instance();
  // Lookup itself changes nothing; dropping the const lets HasMethod ask about a const target
  // while CallMethod still gets a holder it can call on.
  Object& t = const_cast<Object&>(target);
  if (const TypeInfo* info = registry.Of(target))
    if (const BoundMethod* m = info->FindMethod(name)) return {m, &t};
  if (auto* so = dynamic_cast<SceneObject*>(&t))
    for (const auto& c : so->components())
      if (c->IsAlive())
        if (const TypeInfo* info = registry.Of(*c))
          if (const BoundMethod* m = info->FindMethod(name)) return {m, c.get()};
  return {};
}

// Bound events (platform/core/BoundEvent.h) make their authored calls through the registry.
[[maybe_unused]] const bool kMethodCallerInstalled =
    (BoundEvent::SetMethodCaller(
         [](Object& target, std::string_view method, const BoundArgument& argument) {
           return CallMethod(target, method, argument);
         }),
     true);

std::string DescribeTarget(const Object& target) {
  if (const TypeInfo* info = TypeRegistry::Instance().Of(target)) return info->name;
  return "an unregistered type";
}

}  // namespace

bool CallMethod(Object& target, std::string_view method, const MethodArgument& argument) {
  if (!target.IsAlive()) return false;
  const Found found = Lookup(target, method);
  if (!found.method) {
    Log::EngineError("no method '" + std::string(method) + "' on " + DescribeTarget(target));
    return false;
  }
  // The method belongs to its owner type, so the holder is cast to that type before it becomes a
  // void pointer; a base and a derived address of one object can differ.
  void* self = found.method->owner->castObject(found.holder);
  if (!self) return false;
  found.method->method->call(self, argument);
  return true;
}

void Component::Invoke(const std::string& methodName, double seconds) {
  // An unknown name is reported when the call is requested, not when it falls due.
  if (!HasMethod(*this, methodName)) {
    Log::EngineError("Invoke: no method '" + methodName + "' on " + DescribeTarget(*this));
    return;
  }
  if (!object_ || !IsAlive()) return;
  // The name is captured by value because the caller's string may be gone when the delay ends; the
  // method is looked up again at that time.
  world().GetOrAddSystem<RoutineSystem>().Schedule(
      *this, methodName, [this, methodName] { CallMethod(*this, methodName); }, seconds);
}

void Component::CancelInvoke(const std::string& methodName) {
  if (!object_ || methodName.empty()) return;  // CancelInvoke() cancels every call
  // Without a routine system there is nothing to cancel, so GetSystem is used and none is created.
  if (RoutineSystem* s = world().GetSystem<RoutineSystem>()) s->Cancel(*this, methodName);
}

bool Component::IsInvoking(const std::string& methodName) const {
  if (!object_) return false;
  const RoutineSystem* s = world().GetSystem<RoutineSystem>();
  return s && !methodName.empty() && s->IsScheduled(*this, methodName);
}

bool HasMethod(const Object& target, std::string_view method) {
  return Lookup(target, method).method != nullptr;
}

const MethodInfo* FindCallableMethod(const Object& target, std::string_view method) {
  const Found found = Lookup(target, method);
  return found.method ? found.method->method : nullptr;
}

}  // namespace ghast
