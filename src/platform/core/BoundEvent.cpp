/*
 * Runs the calls bound to an event by passing target, method name and argument to one process-wide
 * method caller. Invoke makes these calls first and raises the code listeners afterwards.
 */
#include "platform/core/BoundEvent.h"

#include "platform/core/Log.h"

namespace ghast {
namespace {

// A function-local static is built on first use, so a caller can be installed even during static
// initialization.
BoundEvent::MethodCaller& Caller() {
  static BoundEvent::MethodCaller caller;
  return caller;
}

}  // namespace

void BoundEvent::SetMethodCaller(MethodCaller caller) {
  Caller() = std::move(caller);
}

void BoundEvent::MakeCalls(const std::vector<BoundCall>& calls, const BoundArgument* eventValue) {
  if (calls.empty()) return;
  // Copied: a call may edit the list (an author-bound call that rebinds the event).
  const std::vector<BoundCall> snapshot = calls;
  const MethodCaller& caller = Caller();
  for (const BoundCall& call : snapshot) {
    Object* target = call.target.get();
    // Tested before the caller, so a dead target causes no warning.
    if (!target) continue;
    if (!caller) {
      Log::EngineWarning("bound call '" + call.methodName +
                         "' skipped: no method registry is installed");
      continue;
    }
    caller(*target, call.methodName, call.dynamic && eventValue ? *eventValue : call.argument);
  }
}

void BoundEvent::Invoke() {
  MakeCalls(calls, nullptr);
  listeners_.Raise();
}

}  // namespace ghast
