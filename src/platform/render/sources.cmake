list(APPEND GHAST_PLATFORM_SOURCES
  platform/render/BlurEffect.cpp
  platform/render/Camera.cpp
  platform/render/DebugLines.cpp
  platform/render/Light.cpp
  platform/render/Material.cpp
  platform/render/MeshFilter.cpp
  platform/render/MeshRenderer.cpp
  platform/render/ObjMeshReader.cpp
  platform/render/ParticleSystem.cpp
  platform/render/PostProcessing.cpp
  platform/render/QualitySettings.cpp
  platform/render/RenderSettings.cpp
  platform/render/RenderSystem.cpp
  platform/render/Renderer.cpp
  platform/render/TrailRenderer.cpp
)
