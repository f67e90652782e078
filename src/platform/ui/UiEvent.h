#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace ghast {

// The change and click events of the UI widgets (`onClick`, `onValueChanged`): listeners
// added in code, called in the order they were added. `Invoke` walks a snapshot of the list,
// so a listener added or removed during a call takes effect from the next call. A listener
// added with an owner is skipped (and dropped) once that owner is destroyed.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = std::uint32_t;

  Token AddListener(Listener listener) { return Add(ObjectId{}, std::move(listener)); }
  Token AddListener(const Object& owner, Listener listener) {
    return Add(owner.id(), std::move(listener));
  }
  void RemoveListener(Token token) {
    auto copy = std::make_shared<std::vector<Entry>>();
    for (const Entry& e : *entries_)
      if (e.token != token) copy->push_back(e);
    entries_ = std::move(copy);
  }
  void RemoveAllListeners() { entries_ = std::make_shared<std::vector<Entry>>(); }
  std::size_t listenerCount() const { return entries_->size(); }

  void Invoke(Args... args) const {
    const auto snapshot = entries_;
    bool anyDead = false;
    for (const Entry& e : *snapshot) {
      if (!e.owner.IsNull() && !Object::Resolve(e.owner)) {
        anyDead = true;
        continue;
      }
      e.listener(args...);
    }
    if (anyDead) DropDeadOwners();
  }

 private:
  struct Entry {
    Token token;
    ObjectId owner;
    Listener listener;
  };

  Token Add(ObjectId owner, Listener listener) {
    auto copy = std::make_shared<std::vector<Entry>>(*entries_);
    copy->push_back(Entry{++lastToken_, owner, std::move(listener)});
    entries_ = std::move(copy);
    return lastToken_;
  }
  void DropDeadOwners() const {
    auto copy = std::make_shared<std::vector<Entry>>();
    for (const Entry& e : *entries_)
      if (e.owner.IsNull() || Object::Resolve(e.owner)) copy->push_back(e);
    entries_ = std::move(copy);
  }

  // Swapped whole on every change; a raise holds its own copy of the pointer.
  mutable std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
  Token lastToken_ = 0;
};

}  // namespace ghast
