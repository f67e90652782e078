/*
 * Stores the post-processing switch and pushes each new value to the listed components.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/PostProcessing.h"

namespace ghast {

RenderSettings& RenderSettings::Of(World& world) {
  return world.GetOrAddSystem<RenderSettings>();
}

void RenderSettings::SetPostProcessing(bool on) {
  // Set before the loop: a component created during it is not in the snapshot and reads this value
  // in its own OnCreate.
  postProcessing_ = on;
  const std::vector<PostProcessing*> snapshot = stacks_;  // OnEnable/OnDisable may add more
  for (PostProcessing* p : snapshot) p->SetEnabled(on);
}

void RenderSettings::Add(PostProcessing& p) {
  if (std::find(stacks_.begin(), stacks_.end(), &p) == stacks_.end()) stacks_.push_back(&p);
}

void RenderSettings::Remove(PostProcessing& p) {
  std::erase(stacks_, &p);
}

}  // namespace ghast
