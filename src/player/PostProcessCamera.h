#pragma once

#include "platform/core/World.h"

namespace ghast {

// Marks the camera that carries the post-processing; no behaviour.
class PostProcessCamera : public Behaviour {};

}  // namespace ghast
