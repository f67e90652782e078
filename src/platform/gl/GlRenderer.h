#pragma once

#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/gl/GlDynamicMesh.h"
#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlRenderTarget.h"
#include "platform/gl/GlShader.h"
#include "platform/gl/GlTextureCache.h"

namespace ghast {

class Camera;
class GlUiDrawer;
class Material;
class MeshRenderer;
class RenderSystem;
class World;

// What the last frame drew, for the benchmark and the window's title in debug runs.
struct GlFrameStats {
  int cameras = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;
  int particles = 0;
  int trailSegments = 0;
  int uiDrawCalls = 0;
};

// Draws the world into the current OpenGL 3.3 core context in the frame's render phase, after
// the render system has moved particles and trails along. It only reads the rendering and UI
// models. Made by the window once its context exists; headless worlds never have one.
//
// A frame: the scene goes into an offscreen target at the quality level's resolution scale and
// multisampling; cameras draw in rising depth, each clearing as its flags say (a weapon camera
// that clears depth only draws over the main view); a camera with an enabled blur blurs what has
// been drawn so far; the target is scaled onto the window, through the post pass when the
// drawing camera carries an enabled PostProcessing; the UI goes on top at full resolution.
class GlRenderer final : public WorldSystem {
 public:
  explicit GlRenderer(World& world);
  ~GlRenderer() override;

  void RunPhase(FramePhase phase) override;
  // Draws one frame now; the render phase calls it.
  void DrawFrame();
  const GlFrameStats& stats() const { return stats_; }

  // Resolution scale of a quality level: the two lowest draw the 3D view at 1/2 and 3/4 size.
  static float ResolutionScale(int qualityLevel);
  // Point lights a frame lights meshes with, from the level's pixel light count.
  static int PointLightLimit(int pixelLightCount);

 private:
  struct DrawItem {
    const MeshRenderer* renderer;
    const Material* material;
    const GlMeshCache::Entry* mesh;
    Matrix4 model;
    float distance;
    int queue;
  };

  void DrawCamera(Camera& camera, int targetWidth, int targetHeight);
  void SetSceneUniforms(GlShader& shader, const Camera& camera);
  void DrawMeshes(std::vector<DrawItem>& items, bool transparent);
  void ApplyMaterial(const Material* material);
  void DrawParticles(const Camera& camera);
  void DrawTrails(const Camera& camera);
  void Blur(float intensity);
  void Present(bool postProcessing, int width, int height);
  GLuint MaterialTexture(const Material* material);

  World& world_;
  RenderSystem& renderSystem_;
  GlShader lit_, effect_, blur_, copy_, final_;
  GlMeshCache meshes_;
  GlTextureCache textures_;
  GlDynamicMesh dynamic_;
  std::unique_ptr<GlUiDrawer> ui_;
  GlRenderTarget scene_, blurA_, blurB_;
  GLuint emptyVao_ = 0;
  int maxSamples_ = 0;
  int pointLightLimit_ = 2;
  GlFrameStats stats_;
  std::vector<DrawItem> opaque_, transparent_;
  std::vector<DynamicVertex> effectVertices_;
};

}  // namespace ghast
