#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/content/Template.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/reflection/AssetRef.h"

namespace ghast {

// The impact effect and sounds a shot leaves on objects of one tag.
struct hitInfo {
  std::string hitTag;
  AssetRef<Template> hitParticle;
  std::vector<AssetRef<AudioClip>> hitAudioClip;

  // A copy of the effect at the hit point facing out of the surface, stuck to what was hit, and
  // one of the clips at random through a source on the hit object routed to the environment
  // group. The effect's own template decides when it goes (a particle system that destroys its
  // object when it ends); the source goes when its clip has played.
  void onHit(Transform& hitTransform, const Vector3& hitPoint, const Vector3& hitNormal) const;
};

}  // namespace ghast
