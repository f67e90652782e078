#pragma once

namespace ghast {

// The push a firearm's hit gives to a physical body, along the weapon camera's forward.
struct AddForceToRigidbodies {
  bool applyForce = true;
  float forceAmount = 10.0f;
};

}  // namespace ghast
