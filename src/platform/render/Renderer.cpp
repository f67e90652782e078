/*
 * Manages a renderer's material slots and its place in the RenderSystem's list. Slots start out on
 * shared assets; material() and materials() go through OwnCopy, which clones an asset on first use
 * and puts the clone in the slot. ownCopies_ records which materials are clones, so later calls
 * return them instead of cloning again.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/reflection/Registration.h"
#include "platform/render/RenderSystem.h"

namespace ghast {

Material* Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front().get();
}

void Renderer::SetSharedMaterial(AssetRef<Material> m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(m));
  else
    sharedMaterials.front() = std::move(m);
  // A copy is released once no slot points to it. One that is still used by another slot, or was
  // just passed back in for slot 0, stays marked as owned.
  std::erase_if(ownCopies_, [&](const std::shared_ptr<Material>& own) {
    return std::none_of(sharedMaterials.begin(), sharedMaterials.end(),
                        [&](const AssetRef<Material>& r) { return r.get() == own.get(); });
  });
}

bool Renderer::HasOwnMaterial(int slot) const {
  if (slot < 0 || static_cast<std::size_t>(slot) >= sharedMaterials.size()) return false;
  const Material* m = sharedMaterials[static_cast<std::size_t>(slot)].get();
  return m && std::any_of(ownCopies_.begin(), ownCopies_.end(),
                          [&](const std::shared_ptr<Material>& own) { return own.get() == m; });
}

// The slot must exist. Two slots sharing one asset get two separate copies, since the second slot
// still points at the asset, which is not in ownCopies_. The new reference keeps the asset's path.
Material* Renderer::OwnCopy(std::size_t slot) {
  Material* current = sharedMaterials[slot].get();
  if (!current) return nullptr;
  if (HasOwnMaterial(static_cast<int>(slot))) return current;
  std::shared_ptr<Material> copy = current->Clone();
  ownCopies_.push_back(copy);
  sharedMaterials[slot] = AssetRef<Material>(sharedMaterials[slot].path(), copy);
  return copy.get();
}

Material* Renderer::material() {
  return sharedMaterials.empty() ? nullptr : OwnCopy(0);
}

// The result lines up with the slots, with null where a slot is empty.
std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (std::size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(OwnCopy(i));
  return out;
}

// The base knows no shape, so this is a box of zero size at the object's position.
Bounds Renderer::bounds() const {
  return Bounds{transform().position(), Vector3(0.0f)};
}

void Renderer::OnEnable() {
  world().GetOrAddSystem<RenderSystem>().Add(*this);
}

void Renderer::OnDisable() {
  if (auto* system = world().GetSystem<RenderSystem>()) system->Remove(*this);
}

GHAST_REGISTER_ENUM(ShadowCastingMode, {{"Off", ShadowCastingMode::Off},
                                        {"On", ShadowCastingMode::On},
                                        {"TwoSided", ShadowCastingMode::TwoSided},
                                        {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}});

GHAST_REGISTER_COMPONENT(Renderer) {
  // The registered name differs from the member: "materials" is the shared list, not the copying
  // materials() method.
  type.Field("materials", &Renderer::sharedMaterials);
  type.Field("shadowCastingMode", &Renderer::shadowCastingMode);
  type.Field("receiveShadows", &Renderer::receiveShadows);
  type.Field("sortingOrder", &Renderer::sortingOrder);
}

}  // namespace ghast
