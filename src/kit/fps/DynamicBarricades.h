#pragma once

#include <vector>

#include "platform/core/World.h"

namespace ghast {

class GhastZombieStateManager;

// A barricade the player has built from pieces, tagged "Barricades". Each hit of a zombie
// takes one piece away, the last first; once none is left the barricade is gone (`allDequed`)
// and zombies walk on.
class DynamicBarricades : public Behaviour {
 public:
  // The pieces, in the order they were put up.
  std::vector<Ref<SceneObject>> barricadePieces;
  // Every piece is gone.
  bool allDequed = false;
  // The zombie attacking the barricade; none while nobody is.
  Ref<GhastZombieStateManager> Zombie;

  // One hit: the last piece still standing comes down.
  void OnDamage();

  void Start() override;

 private:
  SceneObject* LastStanding() const;
};

}  // namespace ghast
