list(APPEND GHAST_PLATFORM_SOURCES
  platform/animation/Animation.cpp
  platform/animation/AnimationClip.cpp
  platform/animation/AnimationContentRules.cpp
  platform/animation/AnimationEventSender.cpp
  platform/animation/AnimationSystem.cpp
  platform/animation/Animator.cpp
  platform/animation/AnimatorController.cpp
  platform/animation/HumanBone.cpp
  platform/animation/StateBehaviourList.cpp
  platform/animation/StateBehaviourRegistry.cpp
)
