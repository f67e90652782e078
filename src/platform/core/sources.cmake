list(APPEND GHAST_PLATFORM_SOURCES
  platform/core/AnimationCurve.cpp
  platform/core/BoundEvent.cpp
  platform/core/Clock.cpp
  platform/core/Component.cpp
  platform/core/Event.cpp
  platform/core/Heap.cpp
  platform/core/Log.cpp
  platform/core/Math.cpp
  platform/core/Mesh.cpp
  platform/core/Object.cpp
  platform/core/Random.cpp
  platform/core/Scene.cpp
  platform/core/SceneObject.cpp
  platform/core/Time.cpp
  platform/core/Transform.cpp
  platform/core/World.cpp
)
