#pragma once

#include "platform/core/World.h"

namespace ghast {

// The player's inventory, as far as the level needs it yet: whether it is open. It opens while
// the player's inventory input is set (held on a desktop, toggled by the on-screen button).
// While it is open the camera does not look around and shots make no noise.
class Inventory : public Behaviour {
 public:
  static inline Ref<Inventory> Instance;

  bool inventoryIsOpen = false;

  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;
};

}  // namespace ghast
