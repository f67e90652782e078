/*
 * Draws the whole frame when the world reaches its render phase. The cameras draw in turn into the
 * offscreen `scene_`, which is then resolved, presented to the window and covered by the UI at
 * full window size. For each camera, `DrawCamera` sorts the visible meshes into an opaque and a
 * transparent list, uploads the lights, and draws meshes, particles and trails in that order. The
 * passes share GL state, so each sets what it relies on, and the order of calls matters.
 */
#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/content/ContentDirectory.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/gl/Frustum.h"
#include "platform/gl/GlShaderSources.h"
#include "platform/gl/GlUiDrawer.h"
#include "platform/render/BlurEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"

namespace ghast {

namespace {

// The front of a triangle on screen (see the face culling in DrawScene).
constexpr GLenum kFrontFace = GL_CW;
// A model matrix with a negative determinant reverses the winding on screen, so its outward faces
// turn this way.
constexpr GLenum kMirroredFrontFace = GL_CCW;

bool Contains(const std::string& s, const char* part) {
  return s.find(part) != std::string::npos;
}

// Decided by parts of the shader's name. A missing material counts as lit.
bool IsUnlit(const Material* m) {
  return m && (Contains(m->shader(), "Unlit") || Contains(m->shader(), "Particles") ||
               Contains(m->shader(), "Sprite"));
}

bool IsAdditive(const Material* m) {
  return m && Contains(m->shader(), "Additive");
}

}  // namespace

GlRenderer::GlRenderer(World& world)
    : world_(world),
      // The registry first: it moves particles and trails in the render phase before we draw.
      renderSystem_(world.GetOrAddSystem<RenderSystem>()),
      lit_("lit", glsl::kLitVertex, glsl::kLitFragment),
      effect_("effect", glsl::kEffectVertex, glsl::kEffectFragment),
      blur_("blur", glsl::kFullscreenVertex, glsl::kBlurFragment),
      copy_("copy", glsl::kFullscreenVertex, glsl::kCopyFragment),
      final_("final", glsl::kFullscreenVertex, glsl::kFinalFragment) {
  ui_ = std::make_unique<GlUiDrawer>(world, textures_, dynamic_);
  // The fullscreen passes draw three vertices without any vertex buffer, but a core profile still
  // demands a bound vertex array.
  glGenVertexArrays(1, &emptyVao_);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  world.SubscribePhase(FramePhase::Render, this);
}

GlRenderer::~GlRenderer() {
  // The UI drawer was handed `textures_` and `dynamic_`, so it goes while both still exist.
  ui_.reset();
  glDeleteVertexArrays(1, &emptyVao_);
}

float GlRenderer::ResolutionScale(int qualityLevel) {
  return qualityLevel <= 0 ? 0.5f : qualityLevel == 1 ? 0.75f : 1.0f;
}

// Two lights for each step above a base of two: a count of 1 gives 4, and 0 or less gives 2. The
// upper bound keeps the result within the shader's arrays.
int GlRenderer::PointLightLimit(int pixelLightCount) {
  return std::clamp(2 * (pixelLightCount + 1), 2, glsl::kMaxPointLights);
}

void GlRenderer::RunPhase(FramePhase phase) {
  if (phase == FramePhase::Render) DrawFrame();
}

void GlRenderer::DrawFrame() {
  stats_ = GlFrameStats{};
  const Screen& screen = Screen::Of(world_);
  const int width = screen.width(), height = screen.height();
  const QualitySettings& quality = QualitySettings::Of(world_);
  const float scale = ResolutionScale(quality.GetQualityLevel());
  // Rounded to the nearest pixel, so 721 at half scale gives 361. The floor of one keeps the
  // target valid when the window has no area.
  const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
  const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
  int samples = std::min(quality.current().antiAliasing, maxSamples_);
  // One sample is no multisampling; zero makes `Ensure` skip the multisampled pair.
  if (samples < 2) samples = 0;
  pointLightLimit_ = PointLightLimit(quality.current().pixelLightCount);

  scene_.Ensure(sceneWidth, sceneHeight, samples);
  scene_.BindForDrawing();
  glViewport(0, 0, sceneWidth, sceneHeight);
  // `glClear` obeys the scissor box and the depth mask, so both are reset before the whole target
  // is cleared. Cameras may cover only part of it.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  bool post = false;
  for (Camera* camera : renderSystem_.camerasByDepth()) {
    DrawCamera(*camera, sceneWidth, sceneHeight);
    ++stats_.cameras;
    // The blur takes in everything drawn so far, earlier cameras included. A camera that comes
    // later draws over the blurred picture.
    if (const BlurEffect* blur = camera->blur(); blur && blur->intensity > 0.0f)
      Blur(std::min(blur->intensity, 1.0f));
    // One active component on any camera switches post-processing on for the whole picture, since
    // it is applied once in `Present`.
    if (const auto* p = camera->sceneObject().GetComponent<PostProcessing>();
        p && p->IsActiveAndEnabled())
      post = true;
  }
  // Needed even after a blur, which ends by drawing into the multisampled buffer again.
  scene_.Resolve();
  Present(post, width, height);
  ui_->Draw(width, height);
  stats_.uiDrawCalls = ui_->drawCalls();
  // Comes after all drawing because the draw items point into the cache's entries.
  meshes_.Prune();
}

void GlRenderer::SetSceneUniforms(GlShader& shader, const Camera& camera) {
  const RenderSettings& settings = RenderSettings::Of(world_);
  shader.Set("uViewProjection", camera.projectionMatrix() * camera.worldToCameraMatrix());
  shader.Set("uCameraPosition", camera.transform().position());
  // The shader gets 0 for no fog, 1 for linear, 2 for exponential and 3 for any other mode.
  const int fogMode = !settings.fog                              ? 0
                      : settings.fogMode == FogMode::Linear      ? 1
                      : settings.fogMode == FogMode::Exponential ? 2
                                                                 : 3;
  shader.Set("uFogMode", fogMode);
  shader.Set("uFogColor", settings.fogColor);
  shader.Set("uFogParams",
             Vector3(settings.fogDensity, settings.fogStartDistance, settings.fogEndDistance));
  shader.Set("uTexture", 0);
}

void GlRenderer::DrawCamera(Camera& camera, int targetWidth, int targetHeight) {
  const Rect& r = camera.rect;
  // Edges are rounded rather than sizes, so cameras that share an edge meet without a gap. On a
  // target 1001 wide, a left half ends at 501 and the right half starts at 501.
  const int x0 = std::clamp(static_cast<int>(std::lround(r.x * targetWidth)), 0, targetWidth);
  const int y0 = std::clamp(static_cast<int>(std::lround(r.y * targetHeight)), 0, targetHeight);
  const int x1 =
      std::clamp(static_cast<int>(std::lround((r.x + r.width) * targetWidth)), 0, targetWidth);
  const int y1 =
      std::clamp(static_cast<int>(std::lround((r.y + r.height) * targetHeight)), 0, targetHeight);
  if (x1 <= x0 || y1 <= y0) return;
  scene_.BindForDrawing();
  glViewport(x0, y0, x1 - x0, y1 - y0);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  // The viewport does not limit `glClear`; the scissor box does, and keeps this camera from wiping
  // its neighbours.
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const RenderSettings& settings = RenderSettings::Of(world_);
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      const Color c = camera.clearFlags == CameraClearFlags::Skybox ? settings.skyboxColor
                                                                    : camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    // Earlier cameras' colours stay, but nothing they drew can hide what this one draws.
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  glDisable(GL_SCISSOR_TEST);

  const Matrix4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const Frustum frustum(viewProjection);
  const Vector3 eye = camera.transform().position();
  opaque_.clear();
  transparent_.clear();
  for (Renderer* renderer : renderSystem_.renderers()) {
    const auto* mr = dynamic_cast<const MeshRenderer*>(renderer);
    if (!mr) continue;
    const int layer = mr->sceneObject().layer();
    // The range test comes first because shifting a 32-bit value by a negative amount or by more
    // than 31 is undefined.
    if (layer < 0 || layer > 31 || !(camera.cullingMask & (1u << layer))) continue;
    const MeshFilter* filter = mr->sceneObject().GetComponent<MeshFilter>();
    if (!filter) continue;
    const std::shared_ptr<const Mesh> mesh = filter->sharedMesh();
    if (!mesh || mesh->indices.empty()) continue;
    const Bounds box = mr->bounds();
    if (!frustum.Intersects(box)) {
      ++stats_.meshesCulled;
      continue;
    }
    const Material* material = mr->sharedMaterial();
    // Without a material the queue is 2000, which lands in the opaque list; items from 3000
    // upwards are transparent.
    DrawItem item{mr,
                  material,
                  &meshes_.Get(mesh),
                  mr->transform().localToWorldMatrix(),
                  glm::length(box.center - eye),
                  material ? material->renderQueue() : 2000};
    (item.queue >= 3000 ? transparent_ : opaque_).push_back(item);
  }

  lit_.Use();
  SetSceneUniforms(lit_, camera);
  lit_.Set("uAmbient",
           Vector3(settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b));
  std::array<Vector3, glsl::kMaxDirectionalLights> dirDir{}, dirColor{};
  int dirCount = 0;
  std::vector<const Light*> points;
  for (const Light* light : renderSystem_.lights()) {
    const Color c = light->color * light->intensity;
    if (light->type == LightType::Directional) {
      // Directional lights beyond the shader's limit are dropped in registry order, not by
      // brightness.
      if (dirCount < glsl::kMaxDirectionalLights) {
        dirDir[static_cast<std::size_t>(dirCount)] = light->transform().forward();
        dirColor[static_cast<std::size_t>(dirCount)] = Vector3(c.r, c.g, c.b);
        ++dirCount;
      }
    } else {
      // Any light that is not directional is shaded as a point light.
      points.push_back(light);
    }
  }
  // The lights nearest the camera win when there are more than the quality level allows.
  std::stable_sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
    return glm::length(a->transform().position() - eye) <
           glm::length(b->transform().position() - eye);
  });
  // `pointLightLimit_` comes from `PointLightLimit` and so never exceeds the size of the arrays
  // below.
  const int pointCount = std::min(static_cast<int>(points.size()), pointLightLimit_);
  std::array<Vector4, glsl::kMaxPointLights> pointPos{};
  std::array<Vector3, glsl::kMaxPointLights> pointColor{};
  for (int i = 0; i < pointCount; ++i) {
    const Light* l = points[static_cast<std::size_t>(i)];
    const Color c = l->color * l->intensity;
    // Position and range travel in one vector; the minimum keeps the range above zero.
    pointPos[static_cast<std::size_t>(i)] =
        Vector4(l->transform().position(), std::max(l->range, 1e-3f));
    pointColor[static_cast<std::size_t>(i)] = Vector3(c.r, c.g, c.b);
  }
  lit_.Set("uDirectionalCount", dirCount);
  lit_.SetArray("uDirectionalDir", dirDir.data(), dirCount);
  lit_.SetArray("uDirectionalColor", dirColor.data(), dirCount);
  lit_.Set("uPointCount", pointCount);
  lit_.SetArray("uPointPositionRange", pointPos.data(), pointCount);
  lit_.SetArray("uPointColor", pointColor.data(), pointCount);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes are wound so that (b - a) x (c - a) points out of the body (the primitives, OBJ
  // files, navigation floors). Through the left-handed camera such a face turns clockwise on
  // the screen; a mirroring model matrix turns it back (DrawMeshes).
  glFrontFace(kFrontFace);
  // Opaque bodies go first and write depth, so the blended passes after them are hidden correctly
  // behind solid surfaces without writing depth themselves.
  DrawMeshes(opaque_, false);
  DrawMeshes(transparent_, true);
  DrawParticles(camera);
  DrawTrails(camera);
  // The fullscreen and later camera passes start from this plain state. The depth mask must be on
  // again, or the next depth clear would do nothing.
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Expects `lit_` in use with its scene and light uniforms set, and the front face at `kFrontFace`.
// Sorts the list in place.
void GlRenderer::DrawMeshes(std::vector<DrawItem>& items, bool transparent) {
  if (items.empty()) return;
  if (transparent) {
    // Back to front, so fading bodies blend over what lies behind them.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      if (a.renderer->sortingOrder != b.renderer->sortingOrder)
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
      return a.distance > b.distance;
    });
    glEnable(GL_BLEND);
    // Depth is still tested but not written, so one transparent body does not cut out another that
    // is drawn after it.
    glDepthMask(GL_FALSE);
  } else {
    // Grouped by material and mesh to save state changes.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      // Comparing addresses gives an arbitrary order, which is enough to bring equal materials
      // together.
      if (a.material != b.material) return a.material < b.material;
      return a.mesh < b.mesh;
    });
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  const Material* current = nullptr;
  // A null material equals the initial `current`, so without this flag a first item with no
  // material would skip `ApplyMaterial`.
  bool first = true;
  GLuint vao = 0;
  // Mirrors the GL state to avoid needless calls; it is right only because the front face is put
  // back after the loop.
  GLenum frontFace = kFrontFace;
  for (const DrawItem& item : items) {
    if (first || item.material != current) {
      ApplyMaterial(item.material);
      current = item.material;
      first = false;
    }
    lit_.Set("uModel", item.model);
    const glm::mat3 linear(item.model);
    // The inverse transpose keeps normals perpendicular under uneven scale: a model stretched by 2
    // along x needs its normals scaled by 0.5 there.
    lit_.Set("uNormalMatrix", glm::transpose(glm::inverse(linear)));
    // A scale of (-1, 1, 1) has determinant -1 and flips the winding; mirroring two axes gives +1
    // and leaves it alone.
    const GLenum front = glm::determinant(linear) < 0.0f ? kMirroredFrontFace : kFrontFace;
    if (front != frontFace) {
      glFrontFace(front);
      frontFace = front;
    }
    if (item.mesh->vao != vao) {
      vao = item.mesh->vao;
      glBindVertexArray(vao);
    }
    // The indices come from the element buffer recorded in the vertex array, so the null pointer
    // means offset zero.
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.meshesDrawn;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glFrontFace(kFrontFace);
}

// Uniforms keep their values between draws, so each one is set here even when the material is
// missing or lacks the property; otherwise the previous item's look would leak in.
void GlRenderer::ApplyMaterial(const Material* m) {
  const Color color = m ? m->color() : Color(0.8f, 0.8f, 0.8f, 1.0f);
  lit_.Set("uColor", color);
  const Color emission =
      m && m->HasProperty("_EmissionColor") ? m->GetColor("_EmissionColor") : Color::Black();
  lit_.Set("uEmission", Vector3(emission.r, emission.g, emission.b));
  lit_.Set("uUnlit", IsUnlit(m) ? 1 : 0);
  Vector2 scale(1.0f), offset(0.0f);
  // The first two components are the scale and the last two the offset: (2, 1, 0.5, 0) repeats
  // twice across and shifts by half.
  if (m && m->HasProperty("_MainTex_ST")) {
    const Vector4 st = m->GetVector("_MainTex_ST");
    scale = Vector2(st.x, st.y);
    offset = Vector2(st.z, st.w);
  }
  // The road scrolls its texture through "_OffSetV".
  if (m && m->HasProperty("_OffSetV")) offset += Vector2(m->GetVector("_OffSetV"));
  lit_.Set("uTextureScale", scale);
  lit_.Set("uTextureOffset", offset);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, MaterialTexture(m));
  if (m && m->isTransparent())
    glBlendFunc(GL_SRC_ALPHA, IsAdditive(m) ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  // The `HasProperty` test keeps a material without `_Cull` one-sided, whatever `GetFloat` returns
  // for it.
  const bool twoSided = m && m->GetFloat("_Cull") == 0.0f && m->HasProperty("_Cull");
  if (twoSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
}

// Falls back to the shared white texture, which `DrawParticles` also compares against to tell that
// a system has no picture.
GLuint GlRenderer::MaterialTexture(const Material* m) {
  if (!m) return textures_.white();
  const std::string path = m->GetTexture("_MainTex");
  if (path.empty()) return textures_.white();
  return textures_.Get(ContentDirectory::Root(world_) / path);
}

// Builds a camera-facing square for each particle from the camera's right and up vectors, then
// draws one batch for each system.
void GlRenderer::DrawParticles(const Camera& camera) {
  const Vector3 right = camera.transform().right();
  const Vector3 up = camera.transform().up();
  bool started = false;
  for (const ParticleSystem* system : renderSystem_.particleSystems()) {
    const SceneObject& object = system->sceneObject();
    const int layer = object.layer();
    if (layer < 0 || layer > 31 || !(camera.cullingMask & (1u << layer))) continue;
    if (system->particles().empty()) continue;
    // Program and state are set up only once a system has something to show, so a camera that sees
    // no particles pays nothing.
    if (!started) {
      effect_.Use();
      SetSceneUniforms(effect_, camera);
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      started = true;
    }
    const Material* material = system->material.get();
    const bool local = system->simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4& toWorld = system->transform().localToWorldMatrix();
    effectVertices_.clear();
    for (const Particle& p : system->particles()) {
      // Only the centre is transformed; the particle's size ignores the object's scale.
      const Vector3 centre = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
      const float half = p.size * 0.5f;
      Color c = p.color;
      // The last quarter of a life fades out.
      const float life = p.startLifetime > 0.0f ? p.remainingLifetime / p.startLifetime : 1.0f;
      // With a start lifetime of 2 and 0.25 left, life is 0.125 and the alpha is halved. A
      // particle without a start lifetime does not fade.
      c.a *= std::clamp(life * 4.0f, 0.0f, 1.0f);
      const Vector3 dx = right * half, dy = up * half;
      const DynamicVertex a{centre - dx - dy, {0, 0}, c}, b{centre + dx - dy, {1, 0}, c},
          cc{centre + dx + dy, {1, 1}, c}, d{centre - dx + dy, {0, 1}, c};
      // Two triangles share the diagonal from `a` to `cc`.
      effectVertices_.insert(effectVertices_.end(), {a, b, cc, a, cc, d});
    }
    stats_.particles += system->particleCount();
    const GLuint texture = MaterialTexture(material);
    // Untextured particles ask the shader for a soft dot in place of a plain square.
    effect_.Set("uSoftDot", texture == textures_.white() ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBlendFunc(GL_SRC_ALPHA, IsAdditive(material) ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    dynamic_.Draw(effectVertices_);
  }
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawTrails(const Camera& camera) {
  const Vector3 eye = camera.transform().position();
  bool started = false;
  for (const TrailRenderer* trail : renderSystem_.trails()) {
    if (!trail->IsActiveAndEnabled()) continue;
    const int layer = trail->sceneObject().layer();
    if (layer < 0 || layer > 31 || !(camera.cullingMask & (1u << layer))) continue;
    const auto& points = trail->points();
    const std::size_t n = points.size();
    // A ribbon needs two points, and this also keeps the divisions by `n - 1` below from dividing
    // by zero.
    if (n < 2) continue;
    if (!started) {
      effect_.Use();
      SetSceneUniforms(effect_, camera);
      effect_.Set("uSoftDot", 0);
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      started = true;
    }
    // A ribbon facing the camera: two vertices per point, across the local direction.
    std::vector<std::pair<Vector3, Vector3>> edges(n);
    std::vector<Color> colors(n);
    for (std::size_t i = 0; i < n; ++i) {
      // The direction spans both neighbours, which smooths corners, and is one-sided at the ends.
      // With four points, index 2 uses 3 minus 1, and index 3 uses 3 minus 2.
      const Vector3 p = points[i].position;
      const Vector3 along =
          points[std::min(i + 1, n - 1)].position - points[i > 0 ? i - 1 : 0].position;
      Vector3 side = glm::cross(along, eye - p);
      // The cross product vanishes when neighbours coincide or the trail runs straight at the eye;
      // normalising it would give NaN.
      side = glm::length(side) > 1e-6f ? glm::normalize(side) : Vector3(0, 1, 0);
      // Points are kept oldest first; t runs 0 at the newest to 1 at the oldest.
      const float t = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
      const Vector3 offset = side * (trail->WidthAt(t) * 0.5f);
      edges[i] = {p - offset, p + offset};
      colors[i] = trail->ColorAt(t);
    }
    effectVertices_.clear();
    for (std::size_t i = 0; i + 1 < n; ++i) {
      // The texture runs opposite to t: u is 0 at the oldest point and 1 at the newest.
      const float u0 = static_cast<float>(i) / (n - 1), u1 = static_cast<float>(i + 1) / (n - 1);
      const DynamicVertex a{edges[i].first, {u0, 0}, colors[i]};
      const DynamicVertex b{edges[i + 1].first, {u1, 0}, colors[i + 1]};
      const DynamicVertex c{edges[i + 1].second, {u1, 1}, colors[i + 1]};
      const DynamicVertex d{edges[i].second, {u0, 1}, colors[i]};
      effectVertices_.insert(effectVertices_.end(), {a, b, c, a, c, d});
      ++stats_.trailSegments;
    }
    const Material* material = trail->sharedMaterial();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, MaterialTexture(material));
    glBlendFunc(GL_SRC_ALPHA, IsAdditive(material) ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    dynamic_.Draw(effectVertices_);
  }
  glDepthMask(GL_TRUE);
}

void GlRenderer::Blur(float intensity) {
  // Half size, two separable passes, twice: cheap on a phone and on the software renderer.
  scene_.Resolve();
  // The floor of one keeps the buffers valid for a scene a single pixel wide or high.
  const int w = std::max(1, scene_.width() / 2), h = std::max(1, scene_.height() / 2);
  blurA_.Ensure(w, h, 0, false);
  blurB_.Ensure(w, h, 0, false);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao_);
  glActiveTexture(GL_TEXTURE0);
  blur_.Use();
  blur_.Set("uTexture", 0);
  GLuint source = scene_.texture();
  // Each draw reads one texture and writes another: the scene into A, A into B, then B into A and
  // A into B. Reading the texture being drawn into would be undefined.
  for (int pass = 0; pass < 2; ++pass) {
    blurA_.BindForDrawing();
    glViewport(0, 0, w, h);
    glBindTexture(GL_TEXTURE_2D, source);
    // One texel along x, then one along y below: a buffer 640 wide steps by 1/640.
    blur_.Set("uStep", Vector2(1.0f / w, 0.0f));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    blurB_.BindForDrawing();
    glBindTexture(GL_TEXTURE_2D, blurA_.texture());
    blur_.Set("uStep", Vector2(0.0f, 1.0f / h));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    source = blurB_.texture();
  }
  scene_.BindForDrawing();
  // The blur passes shrank the viewport to half size, so it is widened again before the copy.
  glViewport(0, 0, scene_.width(), scene_.height());
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  copy_.Use();
  copy_.Set("uTexture", 0);
  // The blurred picture is blended over the sharp one, with the camera's intensity passed as the
  // copy's alpha.
  copy_.Set("uAlpha", intensity);
  glBindTexture(GL_TEXTURE_2D, blurB_.texture());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Expects `scene_` to be resolved already. The scene may be smaller than the window, and its
// linear filter stretches it: 640x360 fills 1280x720 at half scale.
void GlRenderer::Present(bool postProcessing, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  final_.Use();
  final_.Set("uTexture", 0);
  final_.Set("uPost", postProcessing ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.texture());
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace ghast
