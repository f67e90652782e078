#pragma once

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "platform/routines/Routine.h"

namespace ghast {

// An ejected shell casing (with a kinematic rigid body): it rides with the weapon for a moment,
// then drops, and leaves the weapon for the world on its first touch of anything that is not
// another casing.
class ShellCollision : public Behaviour {
 public:
  // A unit push along the casing's right; both arguments are ignored.
  void ApplyForce(const Vector3& point, const Vector3& f);

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Routine Drop();
};

}  // namespace ghast
