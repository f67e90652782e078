#pragma once

#include <cstdint>

namespace ghast {

// Names one started routine: the slot it holds in its world's routine system plus that slot's
// generation, so a handle to a finished or stopped routine never stops whatever runs there
// next. A default handle names nothing; stopping it does nothing.
struct RoutineHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  bool IsNull() const { return generation == 0; }
  explicit operator bool() const { return !IsNull(); }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace ghast
