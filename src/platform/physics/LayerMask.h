#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ghast {

// A set of physics layers as bits (bit n: layer n), as the scene author sets it on a field
// and as queries take it. Names resolve through the current world's layer table.
struct LayerMask {
  std::uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(std::uint32_t bits) : value(bits) {}
  constexpr operator std::uint32_t() const { return value; }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
  }

  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // The bits of the named layers; unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace ghast
