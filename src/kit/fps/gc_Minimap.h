#pragma once

#include <vector>

#include "platform/content/Template.h"
#include "platform/core/World.h"
#include "platform/reflection/AssetRef.h"
#include "player/MinimapIcon.h"

namespace ghast {

// The level's minimap, as far as the zombies need it: the markers it puts on the objects it
// shows. A zombie that comes into the level late (released by a wave spawner) asks for its
// marker itself.
class gc_Minimap : public Behaviour {
 public:
  static inline Ref<gc_Minimap> Instance;

  // One kind of marker per tag.
  std::vector<MinimapIcon> minimapIcons;
  // The marker: a small flat object with a renderer whose colour the entry sets.
  AssetRef<Template> minimapIconTemplate;

  // Gives `target` the marker of the first entry for its tag: a copy of the template named
  // "MinimapIcon" as its child, 2 m above it, facing down, scaled by the entry's `iconScale`
  // and coloured `minimapIconColor`. An object that has a marker, or whose tag no entry names,
  // keeps what it has.
  void AttachMinimapIconManually(Transform* target);

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace ghast
