#pragma once

#include <algorithm>
#include <vector>

namespace ghast::testing {

// Whether `wanted` appears in `seen` in this order (other values may come between).
template <typename T>
bool InOrder(const std::vector<T>& seen, const std::vector<T>& wanted) {
  auto at = seen.begin();
  for (const T& s : wanted) {
    at = std::find(at, seen.end(), s);
    if (at == seen.end()) return false;
    ++at;
  }
  return true;
}

}  // namespace ghast::testing
