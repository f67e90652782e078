#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/World.h"
#include "platform/reflection/AssetRef.h"
#include "platform/routines/Routine.h"

namespace ghast {

class SphereCollider;

// A sound lure: an object zombies hear (a noise-making throwable adds one when it first lands).
// Switched on, it plays its clip and puts out an "AwarenessTrigger" sphere of `AudioRange`
// metres that shrinks to nothing within 0.3 s and then stays behind as a "Destination" marker:
// a scene zombie that heard it walks there, and reaching it ends the walk.
class AudioTarget : public Behaviour {
 public:
  // Switch the lure on 0.5 s after it first runs.
  bool enableAtStart = false;
  AssetRef<AudioClip> clipToPlay;
  float AudioRange = 5.0f;

  void EnableAudioTarget();

  void Start() override;

 private:
  Routine EnableWhenSettled();
  Routine Shrink(Ref<SphereCollider> sphere);
};

}  // namespace ghast
