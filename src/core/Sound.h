#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/reflection/AssetRef.h"

namespace ghast {

// A clip and how many copies of it may sound at once, as the author of a sound list set them.
struct Sound {
  AssetRef<AudioClip> clip;
  int simultaneousPlayCount = 0;
};

}  // namespace ghast
