#pragma once

#include <string>

#include "platform/animation/HumanBone.h"

namespace ghast {

// Names the descendant transform that plays a humanoid bone ("Head" is "mixamorig:Head").
struct HumanBoneBinding {
  HumanBone bone = HumanBone::Hips;
  std::string transform;
};

}  // namespace ghast
