#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/Object.h"

namespace ghast {

// A reference kept across frames: reads as null once its target is destroyed, also when the
// target's slot has been reused by a newer object. Resolve it once per use; the raw pointer it
// gives is good for the current call only.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  // Only for ids known to name a T (the reflection layer checks the type itself).
  static Ref FromIdUnchecked(ObjectId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

  T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void Reset() { id_ = ObjectId{}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  ObjectId id_;
};

}  // namespace ghast
