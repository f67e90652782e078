list(APPEND GHAST_PLATFORM_SOURCES
  platform/gl/FontFace.cpp
  platform/gl/Frustum.cpp
  platform/gl/GlDynamicMesh.cpp
  platform/gl/GlMeshCache.cpp
  platform/gl/GlRenderTarget.cpp
  platform/gl/GlRenderer.cpp
  platform/gl/GlScreenshot.cpp
  platform/gl/GlShader.cpp
  platform/gl/GlTextureCache.cpp
  platform/gl/GlUiDrawer.cpp
  platform/gl/TextLayout.cpp
  platform/gl/UiImageGeometry.cpp
)
