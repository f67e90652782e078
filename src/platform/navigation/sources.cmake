list(APPEND GHAST_PLATFORM_SOURCES
  platform/navigation/NavMesh.cpp
  platform/navigation/NavMeshAgent.cpp
  platform/navigation/NavMeshBuilder.cpp
  platform/navigation/NavMeshCache.cpp
  platform/navigation/NavMeshData.cpp
  platform/navigation/NavigationGeometry.cpp
  platform/navigation/NavigationSystem.cpp
  platform/navigation/OffMeshLink.cpp
)
