#pragma once

#include "platform/core/World.h"

namespace ghast {

// Marks the loading scene's root; no behaviour.
class Loading : public Behaviour {};

}  // namespace ghast
