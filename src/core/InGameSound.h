#pragma once

#include "platform/core/World.h"

namespace ghast {

// Marks the objects that carry a level's in-game sounds; no behaviour.
class InGameSound : public Behaviour {};

}  // namespace ghast
