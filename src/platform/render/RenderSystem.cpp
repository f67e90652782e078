/*
 * Keeps the lists of what can be drawn, advances particles and trails in the render phase, and
 * caches meshes by name. Components add and remove themselves, and the overload chosen by their
 * static type picks the list. Lights, cameras, particle systems and trails are found by a linear
 * search, whereas a renderer remembers its own slot, so its removal leaves a null that renderers()
 * later squeezes out.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/content/ContentDirectory.h"
#include "platform/content/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ObjMeshReader.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"

namespace ghast {
namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

// Tries a built-in shape first, then an .obj file under the content root. Each failure is logged
// and gives an empty mesh rather than null, so callers can use the result unchecked.
std::shared_ptr<const Mesh> ReadMesh(const World& world, std::string_view nameOrPath) {
  const std::string name(nameOrPath);
  Mesh primitive = Mesh::Primitive(name == "Cube" ? "Box" : name);
  if (!primitive.vertices.empty()) return std::make_shared<const Mesh>(std::move(primitive));
  if (!name.ends_with(".obj")) {
    Log::EngineError("mesh \"" + name + "\": neither a primitive nor an .obj file");
    return std::make_shared<const Mesh>();
  }
  std::string problem;
  const auto file = ContentDirectory::Resolve(ContentDirectory::Root(world), nameOrPath, problem);
  if (file.empty()) {
    Log::EngineError("mesh \"" + name + "\": " + problem);
    return std::make_shared<const Mesh>();
  }
  const std::optional<std::string> text = JsonFile::ReadText(file);
  if (!text) {
    Log::EngineError("mesh " + file.string() + ": cannot open the file");
    return std::make_shared<const Mesh>();
  }
  Mesh mesh;
  mesh.name = file.stem().string();
  std::string error;
  if (!ObjMeshReader::Parse(*text, mesh, error)) {
    Log::EngineError("mesh " + file.string() + ": " + error);
    return std::make_shared<const Mesh>();
  }
  return std::make_shared<const Mesh>(std::move(mesh));
}

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {
  world_.SubscribePhase(FramePhase::Render, this);
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::RunPhase(FramePhase phase) {
  if (phase != FramePhase::Render) return;
  const Time& time = world_.time();
  // Simulation calls no game code and removes nothing at once (an autodestructing trail queues
  // its object's destruction), so the lists can be walked as they are.
  for (std::size_t i = 0; i < particleSystems_.size(); ++i) {
    ParticleSystem* p = particleSystems_[i];
    // Particles advance by a time step, while trails below take the absolute game time because
    // their points store when they were laid.
    p->Simulate(p->useUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
  }
  for (std::size_t i = 0; i < trails_.size(); ++i) trails_[i]->Simulate(time.time());
}

std::vector<Camera*> RenderSystem::camerasByDepth() const {
  std::vector<Camera*> out = cameras_;
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

// The key is the text as requested, so "Cube" and "Box" are cached as separate meshes. Failed
// loads are cached too, which is why a bad name is logged once and not retried.
std::shared_ptr<const Mesh> RenderSystem::LoadMesh(std::string_view nameOrPath) {
  auto it = meshes_.find(nameOrPath);
  if (it == meshes_.end())
    it = meshes_.emplace(std::string(nameOrPath), ReadMesh(world_, nameOrPath)).first;
  return it->second;
}

void RenderSystem::Add(Renderer& r) {
  if (r.renderSlot_ >= 0) return;
  // Nothing may read the list for a long time (a headless run draws nothing): the holes are
  // closed once they are half of it.
  if (rendererHoles_ > renderers_.size() / 2) renderers();
  r.renderSlot_ = static_cast<std::ptrdiff_t>(renderers_.size());
  renderers_.push_back(&r);
}
void RenderSystem::Remove(Renderer& r) {
  const auto slot = static_cast<std::size_t>(r.renderSlot_);
  // The sign is tested first because -1 turns into a huge unsigned slot. A renderer that is not
  // listed here is ignored, so removing twice counts one hole.
  if (r.renderSlot_ < 0 || slot >= renderers_.size() || renderers_[slot] != &r) return;
  renderers_[static_cast<std::size_t>(r.renderSlot_)] = nullptr;
  r.renderSlot_ = -1;
  ++rendererHoles_;
}
// Closes the holes although const, keeping the order and rewriting the slots: [A, null, C] becomes
// [A, C] and C moves from slot 2 to 1. The result is the live list, so a Remove made while walking
// it puts a null there.
const std::vector<Renderer*>& RenderSystem::renderers() const {
  if (rendererHoles_ == 0) return renderers_;
  std::erase(renderers_, nullptr);
  for (std::size_t i = 0; i < renderers_.size(); ++i)
    renderers_[i]->renderSlot_ = static_cast<std::ptrdiff_t>(i);
  rendererHoles_ = 0;
  return renderers_;
}
void RenderSystem::Add(Light& l) {
  AddOnce(lights_, l);
}
void RenderSystem::Remove(Light& l) {
  std::erase(lights_, &l);
}
void RenderSystem::Add(Camera& c) {
  AddOnce(cameras_, c);
}
void RenderSystem::Remove(Camera& c) {
  std::erase(cameras_, &c);
}
void RenderSystem::Add(ParticleSystem& p) {
  AddOnce(particleSystems_, p);
}
void RenderSystem::Remove(ParticleSystem& p) {
  std::erase(particleSystems_, &p);
}
void RenderSystem::Add(TrailRenderer& t) {
  AddOnce(trails_, t);
}
void RenderSystem::Remove(TrailRenderer& t) {
  std::erase(trails_, &t);
}

}  // namespace ghast
