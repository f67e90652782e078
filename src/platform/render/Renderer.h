#pragma once

#include <memory>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/reflection/AssetRef.h"
#include "platform/render/Material.h"

namespace ghast {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Base of everything drawn in the world (mesh renderers, trails). Registered with the render
// system while active and enabled, so the drawing never searches the scene.
//
// Materials: `sharedMaterials` holds what each slot draws with, usually assets shared by many
// renderers. `material()` makes slot 0 this renderer's own copy on its first call and returns
// that copy from then on, so fading one zombie leaves every other user of the asset alone;
// once made, the copy is also what `sharedMaterial()` returns. A write through
// `sharedMaterial()` before that edits the asset, for every renderer that uses it.
class Renderer : public Behaviour {
 public:
  std::vector<AssetRef<Material>> sharedMaterials;
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  // Within one render queue, higher draws later.
  int sortingOrder = 0;

  Material* sharedMaterial() const;
  // Puts slot 0 on `material` (an asset, or none); an own copy made earlier is dropped.
  void SetSharedMaterial(AssetRef<Material> material);
  // Slot 0 as this renderer's own copy; null when the slot is empty.
  Material* material();
  // Every slot as an own copy.
  std::vector<Material*> materials();
  bool HasOwnMaterial(int slot = 0) const;

  // The world-space box around what is drawn.
  virtual Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  Material* OwnCopy(std::size_t slot);
  // Where the render system lists it (-1: not listed), so that it comes and goes in one step.
  std::ptrdiff_t renderSlot_ = -1;
  // The copies this renderer made; the slots holding them share their ownership.
  std::vector<std::shared_ptr<Material>> ownCopies_;
};

}  // namespace ghast
