#pragma once

#include "platform/core/World.h"

namespace ghast {

class Collider;

// A trigger volume that wins the level each time the player walks into it.
class WinTrigger : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ghast
