/*
 * Answers layer questions by asking the current layer table on each call, so no result is cached
 * here.
 */
#include "platform/physics/LayerMask.h"

#include "platform/physics/PhysicsLayers.h"

namespace ghast {

int LayerMask::NameToLayer(std::string_view name) {
  return PhysicsLayers::Current().NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
  return PhysicsLayers::Current().LayerToName(layer);
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  const PhysicsLayers& layers = PhysicsLayers::Current();
  std::uint32_t bits = 0;
  for (std::string_view name : names) {
    const int layer = layers.NameToLayer(name);
    // The test keeps -1, an unknown name, out of the shift. Layers 3 and 5 give 8 | 32 = 40.
    if (layer >= 0) bits |= 1u << layer;
  }
  return bits;
}

}  // namespace ghast
