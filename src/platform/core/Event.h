#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace ghast {

// Names one subscription; unique across every event of the process, 0 names none.
using EventToken = std::uint64_t;

namespace event_detail {
EventToken NextToken();
}

// A static event of the game (`static inline Event<int> CoinsUpdated;`): handlers subscribed
// in code, called in the order they subscribed. It needs no World, so it may live in static
// storage and be raised before any world exists.
//
// The handler list is replaced whole on every change, and a raise walks the list as it was
// when the raise began: a handler subscribed during a raise runs from the next raise on, and
// one unsubscribed during a raise still runs in that raise. A handler subscribed with an owner
// is skipped once the owner is destroyed, even within a raise that began before, and is then
// dropped from the list.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  constexpr Event() = default;

  EventToken Subscribe(Handler handler) { return Add(ObjectId{}, std::move(handler)); }
  // Bound to `owner` (usually the subscribing component): never called after it died.
  EventToken Subscribe(const Object& owner, Handler handler) {
    return Add(owner.id(), std::move(handler));
  }
  void Unsubscribe(EventToken token) {
    if (!handlers_) return;
    Replace([&](const Entry& e) { return e.token != token; });
  }
  void Clear() { handlers_.reset(); }

  void Raise(Args... args) {
    const std::shared_ptr<const std::vector<Entry>> snapshot = handlers_;
    if (!snapshot) return;
    bool anyDead = false;
    for (const Entry& e : *snapshot) {
      if (!e.owner.IsNull() && !Object::Resolve(e.owner)) {
        anyDead = true;
        continue;
      }
      e.handler(args...);
    }
    if (anyDead)
      Replace([](const Entry& e) { return e.owner.IsNull() || Object::Resolve(e.owner); });
  }
  void operator()(Args... args) { Raise(args...); }

  std::size_t handlerCount() const { return handlers_ ? handlers_->size() : 0; }

 private:
  struct Entry {
    EventToken token;
    ObjectId owner;
    Handler handler;
  };

  EventToken Add(ObjectId owner, Handler handler) {
    if (!handler) return 0;
    auto next = handlers_ ? std::make_shared<std::vector<Entry>>(*handlers_)
                          : std::make_shared<std::vector<Entry>>();
    const EventToken token = event_detail::NextToken();
    next->push_back(Entry{token, owner, std::move(handler)});
    handlers_ = std::move(next);
    return token;
  }
  template <class Keep>
  void Replace(Keep keep) {
    if (!handlers_) return;
    auto next = std::make_shared<std::vector<Entry>>();
    for (const Entry& e : *handlers_)
      if (keep(e)) next->push_back(e);
    if (next->size() == handlers_->size()) return;
    handlers_ = std::move(next);
  }

  // Null until the first subscription, so a static event needs no dynamic initialisation.
  std::shared_ptr<const std::vector<Entry>> handlers_;
};

}  // namespace ghast
