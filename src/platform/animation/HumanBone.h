#pragma once

#include <optional>
#include <string_view>

namespace ghast {

// The bones of a humanoid figure that game code asks the animator for by name (the head for
// hit effects, the chest as an explosion centre). An animator finds each one as a descendant
// transform, by the name its controller maps the bone to, or else by the bone's own name.
enum class HumanBone {
  Hips,
  Spine,
  Chest,
  UpperChest,
  Neck,
  Head,
  Jaw,
  LeftEye,
  RightEye,
  LeftShoulder,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightShoulder,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  LeftToes,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  RightToes,
  LastBone
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBone::LastBone);

// "Head" for HumanBone::Head; "" for LastBone.
std::string_view HumanBoneName(HumanBone bone);
std::optional<HumanBone> HumanBoneFromName(std::string_view name);

}  // namespace ghast
