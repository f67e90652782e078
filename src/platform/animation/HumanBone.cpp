/*
 * Converts humanoid bones to and from their names. One table, indexed by the enum's numeric value,
 * serves both directions: a bone picks its entry directly, and a name is searched for from the
 * front. The enum is also registered with reflection under the same spellings, in a separate list
 * that has to be kept in step by hand.
 */
#include "platform/animation/HumanBone.h"

#include <array>

#include "platform/reflection/Registration.h"

namespace ghast {
namespace {

// Entry i names the enumerator of value i, so the order must follow HumanBone exactly: Head is 5
// and finds "Head". Too many names fail to compile, but a missing one compiles and leaves an empty
// last entry.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",          "Spine",         "Chest",         "UpperChest",    "Neck",
    "Head",          "Jaw",           "LeftEye",       "RightEye",      "LeftShoulder",
    "LeftUpperArm",  "LeftLowerArm",  "LeftHand",      "RightShoulder", "RightUpperArm",
    "RightLowerArm", "RightHand",     "LeftUpperLeg",  "LeftLowerLeg",  "LeftFoot",
    "LeftToes",      "RightUpperLeg", "RightLowerLeg", "RightFoot",     "RightToes",
};

}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
  const int i = static_cast<int>(bone);
  // The range check covers LastBone (25), one past the final entry, as well as values cast from
  // stray integers.
  return i >= 0 && i < kHumanBoneCount ? kNames[i] : std::string_view();
}

// Exact, case-sensitive match: "head" gives nullopt, and so does "LastBone", which has no entry.
std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (kNames[i] == name) return static_cast<HumanBone>(i);
  return std::nullopt;
}

// Pairs names with enumerators explicitly, so order is free here, unlike in kNames.
GHAST_REGISTER_ENUM(HumanBone, {{"Hips", HumanBone::Hips},
                                {"Spine", HumanBone::Spine},
                                {"Chest", HumanBone::Chest},
                                {"UpperChest", HumanBone::UpperChest},
                                {"Neck", HumanBone::Neck},
                                {"Head", HumanBone::Head},
                                {"Jaw", HumanBone::Jaw},
                                {"LeftEye", HumanBone::LeftEye},
                                {"RightEye", HumanBone::RightEye},
                                {"LeftShoulder", HumanBone::LeftShoulder},
                                {"LeftUpperArm", HumanBone::LeftUpperArm},
                                {"LeftLowerArm", HumanBone::LeftLowerArm},
                                {"LeftHand", HumanBone::LeftHand},
                                {"RightShoulder", HumanBone::RightShoulder},
                                {"RightUpperArm", HumanBone::RightUpperArm},
                                {"RightLowerArm", HumanBone::RightLowerArm},
                                {"RightHand", HumanBone::RightHand},
                                {"LeftUpperLeg", HumanBone::LeftUpperLeg},
                                {"LeftLowerLeg", HumanBone::LeftLowerLeg},
                                {"LeftFoot", HumanBone::LeftFoot},
                                {"LeftToes", HumanBone::LeftToes},
                                {"RightUpperLeg", HumanBone::RightUpperLeg},
                                {"RightLowerLeg", HumanBone::RightLowerLeg},
                                {"RightFoot", HumanBone::RightFoot},
                                {"RightToes", HumanBone::RightToes}});

}  // namespace ghast
