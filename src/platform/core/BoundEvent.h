#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace ghast {

// The constant argument the scene author gave a bound call: none, text, integer, float,
// boolean or an object.
using BoundArgument = std::variant<std::monostate, std::string, int, float, bool, Ref<Object>>;

// One call the scene author bound to an event: a method of the target, called by name.
struct BoundCall {
  Ref<Object> target;
  std::string methodName;
  BoundArgument argument;
  // The call takes the value the event carries instead of `argument` (a slider's new value);
  // only events with a value (BoundEventOf.h) accept such calls.
  bool dynamic = false;
};

// An event the scene author binds in content (a button's click, a trigger volume, an animation
// event, a timeline call clip): the authored calls, made by method name, plus listeners added
// in code at run time. Invoke makes the authored calls in list order, then calls the listeners
// (with the snapshot rule of Event). Removing all listeners leaves the authored calls alone.
class BoundEvent {
 public:
  // Calls `method` on `target` with `argument`; false when the target has no such method (the
  // caller logs why). Installed by the method registry; until then bound calls are skipped.
  using MethodCaller =
      std::function<bool(Object& target, std::string_view method, const BoundArgument& argument)>;
  static void SetMethodCaller(MethodCaller caller);

  // Authored; the content loader fills this list.
  std::vector<BoundCall> calls;

  EventToken AddListener(std::function<void()> listener) {
    return listeners_.Subscribe(std::move(listener));
  }
  // Bound to `owner`: never called after it died.
  EventToken AddListener(const Object& owner, std::function<void()> listener) {
    return listeners_.Subscribe(owner, std::move(listener));
  }
  void RemoveListener(EventToken token) { listeners_.Unsubscribe(token); }
  void RemoveAllListeners() { listeners_.Clear(); }
  std::size_t listenerCount() const { return listeners_.handlerCount(); }

  // Calls whose target is gone are skipped without a word (the author's object was destroyed).
  void Invoke();

  // Makes authored calls in list order (from a copy of the list). A dynamic call gets
  // `*eventValue` when there is one, else its own argument. Shared with BoundEventOf.
  static void MakeCalls(const std::vector<BoundCall>& calls, const BoundArgument* eventValue);

 private:
  Event<> listeners_;
};

}  // namespace ghast
