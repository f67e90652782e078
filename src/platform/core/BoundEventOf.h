#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/BoundEvent.h"

namespace ghast {

// A BoundEvent that carries a value: a slider's new value (float), a toggle's state (bool), a
// dropdown's index (int), a scroll view's position (Vector2). Authored calls get their own
// constant argument, or, when marked dynamic ("dynamic": true in the file), the value the event
// was raised with; only float, int and bool values can be passed that way. Run-time listeners
// take the value. Invoke makes the authored calls first, then calls the listeners (the snapshot
// rule of Event); removing all listeners leaves the authored calls alone.
template <class T>
class BoundEventOf {
 public:
  using Value = T;
  // Whether dynamic calls can take the value.
  static constexpr bool kPassesValue =
      std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, bool>;

  // Authored; the content loader fills this list.
  std::vector<BoundCall> calls;

  EventToken AddListener(std::function<void(T)> listener) {
    return listeners_.Subscribe(std::move(listener));
  }
  // Bound to `owner`: never called after it died.
  EventToken AddListener(const Object& owner, std::function<void(T)> listener) {
    return listeners_.Subscribe(owner, std::move(listener));
  }
  void RemoveListener(EventToken token) { listeners_.Unsubscribe(token); }
  void RemoveAllListeners() { listeners_.Clear(); }
  std::size_t listenerCount() const { return listeners_.handlerCount(); }

  void Invoke(T value) {
    if constexpr (kPassesValue) {
      const BoundArgument argument(std::in_place_type<T>, value);
      BoundEvent::MakeCalls(calls, &argument);
    } else {
      BoundEvent::MakeCalls(calls, nullptr);
    }
    listeners_.Raise(value);
  }

 private:
  Event<T> listeners_;
};

}  // namespace ghast
