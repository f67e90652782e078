#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Mesh.h"
#include "platform/core/WorldSystem.h"

namespace ghast {

class Camera;
class Light;
class ParticleSystem;
class Renderer;
class TrailRenderer;
class World;

// What the drawing reads: every active and enabled renderer, light and camera, every particle
// system and trail of an active object, each in the order it was enabled. Components add
// themselves in OnEnable and leave in OnDisable, so nothing here is stale and no frame scans the
// scene. In the render phase it first moves particle systems and trails along; a drawing
// system that subscribes to the render phase after this one sees the frame's state.
//
// Also the cache of meshes by name (primitives and OBJ files). Materials from content come
// through the world's AssetCache (the loader is registered in Material.cpp).
class RenderSystem final : public WorldSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;

  void RunPhase(FramePhase phase) override;

  // In the order they were added.
  const std::vector<Renderer*>& renderers() const;
  const std::vector<Light*>& lights() const { return lights_; }
  // By rising depth; equal depths keep their enabling order.
  std::vector<Camera*> camerasByDepth() const;
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<TrailRenderer*>& trails() const { return trails_; }

  // A primitive by name or an OBJ file relative to the content folder, loaded once; an empty
  // mesh (reported once) when neither.
  std::shared_ptr<const Mesh> LoadMesh(std::string_view nameOrPath);

  void Add(Renderer& r);
  void Remove(Renderer& r);
  void Add(Light& l);
  void Remove(Light& l);
  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(ParticleSystem& p);
  void Remove(ParticleSystem& p);
  void Add(TrailRenderer& t);
  void Remove(TrailRenderer& t);

 private:
  World& world_;
  // Removal leaves a hole, closed at the next read, so that a crowd leaving costs no search.
  mutable std::vector<Renderer*> renderers_;
  mutable std::size_t rendererHoles_ = 0;
  std::vector<Light*> lights_;
  std::vector<Camera*> cameras_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<TrailRenderer*> trails_;
  std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes_;
};

}  // namespace ghast
