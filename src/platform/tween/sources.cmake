list(APPEND GHAST_PLATFORM_SOURCES
  platform/tween/Easing.cpp
  platform/tween/TweenBuilder.cpp
  platform/tween/TweenManager.cpp
  platform/tween/Tweener.cpp
  platform/tween/Tweens.cpp
)
