#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/FrameTimer.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/WorldSystem.h"

namespace ghast {

class PreferenceStore;

struct WorldOptions {
  std::uint64_t seed = 1;
  // Where the player's data lives; empty: nothing is stored on disk.
  std::filesystem::path dataDirectory;
  // The game's content folder (scenes, templates, data); empty: found by the content layer.
  std::filesystem::path contentDirectory;
  bool headless = true;
};

// Everything one running game owns: its scenes and the persistent set, time, the random
// generator and the engine systems. One per process; tests create their own. Not thread-safe:
// everything runs on the main thread.
class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world most recently created and still alive (static game code reaches the engine here).
  static World* Current();

  const WorldOptions& options() const { return options_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  // The player's preference store: <data folder>/prefs.sqlite, opened on first use; in memory
  // when the world has no data folder.
  PreferenceStore& prefs();
  void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
  Clock& clock() { return *clock_; }

  // ---- frames ----
  // Runs one frame: scene changes, time, fixed steps, input, timeline, Start and Update,
  // routines, navigation, animation, tweens, LateUpdate, render, end of frame, destroy queue.
  void RunFrame();
  // Times the parts of every frame for `timer` (null: none). Not owned.
  void SetFrameTimer(FrameTimer* timer) { frameTimer_ = timer; }

  // Counts the objects' layer changes, so that systems keeping things by layer look at layers
  // again only when some changed.
  std::uint32_t layerChanges() const { return layerChanges_; }
  void NoteLayerChange() { ++layerChanges_; }
  // The same for the local scales of transforms and for re-parenting (which changes the scales
  // above a transform): a transform's lossy scale stays while this count does.
  std::uint32_t scaleChanges() const { return scaleChanges_; }
  void NoteScaleChange() { ++scaleChanges_; }
  // Calls OnQuit on every component that has it, then destroys every object. Idempotent; the
  // destructor calls it.
  void Shutdown();
  bool isShutDown() const { return shutDown_; }
  // Set by game code (an application quit); the executable's loop stops after this frame.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- scenes ----
  Scene& CreateScene(std::string name, int buildIndex = -1);
  // The scene new objects go to; made on first need ("Untitled") when none is loaded.
  Scene& activeScene();
  void SetActiveScene(Scene& scene);
  // Destroys every object of the scene now and forgets it. Not for the persistent set.
  void UnloadScene(Scene& scene);
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene& persistentSet() { return *persistent_; }
  Scene* FindScene(std::string_view name) const;

  // ---- objects ----
  // A new active object in the active scene (or under `parent`, in its scene).
  SceneObject& CreateObject(std::string name = "New Object", Transform* parent = nullptr);
  // For loaders and copies: an object whose components are attached without callbacks until
  // FinishConstruction runs the one creation rule over it and its descendants.
  SceneObject& CreateObjectUnderConstruction(std::string name, Scene& scene, bool activeSelf);
  void FinishConstruction(SceneObject& root);
  // The same for all the roots of a loaded file at once: every object that becomes active is
  // active (and found by name, tag and type) before the first OnCreate runs, so a component may
  // look up any object of the file, before or after it, when it is created.
  void FinishConstruction(std::span<SceneObject* const> roots);

  // Queues the object (with its children) or a single component for destruction at the end of
  // the frame, or after `delaySeconds` of game time.
  void Destroy(Object* target, double delaySeconds = 0.0);
  // Destroys at once: OnDisable and OnDestroy run and every handle reads null on return.
  void DestroyNow(Object* target);
  // Moves a root object (and its children) to the persistent set, which survives single loads.
  void MakePersistent(SceneObject& object);

  // Finds cover every loaded scene in load order, then the persistent set.
  SceneObject* Find(std::string_view name) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitObjects(includeInactive, [&](SceneObject& o) {
      found = o.GetComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitObjects(includeInactive, [&](SceneObject& o) {
      o.GetComponents(out);
      return false;
    });
    return out;
  }
  // Calls `visit` for each object depth first; stops when it returns true.
  template <class F>
  void VisitObjects(bool includeInactive, F&& visit) const;
  std::size_t objectCount() const { return objects_.size(); }

  // ---- systems ----
  template <class S, class... Args>
  S& AddSystem(Args&&... args) {
    auto system = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *system;
    systemsByType_[std::type_index(typeid(S))] = system.get();
    systems_.push_back(std::move(system));
    return ref;
  }
  // Systems are made on first need (the first routine, the first collider); each subscribes to
  // its phases in its constructor, which takes the World.
  template <class S>
  S& GetOrAddSystem() {
    if (S* s = GetSystem<S>()) return *s;
    return AddSystem<S>(*this);
  }
  template <class S>
  S* GetSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(S)));
    return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
  }
  void SubscribePhase(FramePhase phase, WorldSystem* system);

  // State that lives as long as the launch: what a game keeps in static fields (a shutdown
  // flag, a restart request, a count of games) lives here, one T per world, made on first use,
  // so that every world (every test) starts from the defaults.
  template <class T>
  T& Statics() {
    auto& slot = statics_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // ---- for the engine's own pieces ----
  void MoveToScene(SceneObject& object, Scene& scene);
  // After a re-parent: brings the object's subtree in line with its new parent's activity.
  void OnHierarchyActivityMayChange(SceneObject& object, bool wasActiveInHierarchy);

 private:
  friend class SceneObject;
  friend class Component;

  struct TimedDestroy {
    ObjectId target;
    double due;
  };
  struct WalkListState {
    std::vector<Component*> items;
    std::size_t holes = 0;
  };

  void AdvanceTime();
  void RunFixedSteps();
  void RunSystems(FramePhase phase);
  void RunPendingStarts();
  void Walk(WalkList list, void (Component::*call)());
  void CompactWalks();
  void FlushDestroyQueue();

  void CreateAndEnable(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  // Activation in two passes: the whole tree becomes active first, then its components get
  // OnCreate and OnEnable in hierarchy order, so a parent being created sees its children.
  void ActivateTree(SceneObject& root);
  void ActivateTrees(std::span<SceneObject* const> roots);
  void MarkTreeActive(SceneObject& o, std::vector<SceneObject*>& order);
  void DeactivateTree(SceneObject& root);
  void SetActive(SceneObject& object, bool active);
  void SetEnabled(Component& c, bool enabled);
  void NotifyStopped(Component& c, StopReason reason);
  void DestroyObjectNow(SceneObject& object);
  void DestroyComponentNow(Component& c);
  void TearDownTree(SceneObject& object);
  void ReleaseObject(SceneObject& object);

  WorldOptions options_;
  Time time_;
  Random random_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<PreferenceStore> prefs_;

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  // Destroyed objects and components wait here until the frame ends, so a call that destroyed
  // its own object can still return through it.
  std::vector<std::unique_ptr<Object>> graveyard_;

  std::array<WalkListState, static_cast<int>(WalkList::Count)> walks_;
  int walkDepth_ = 0;
  std::vector<ObjectId> pendingStart_;
  std::vector<ObjectId> destroyQueue_;
  std::vector<TimedDestroy> timedDestroys_;

  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::unordered_map<std::type_index, WorldSystem*> systemsByType_;
  std::array<std::vector<WorldSystem*>, static_cast<int>(FramePhase::Count)> phaseSystems_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> statics_;

  FrameTimer* frameTimer_ = nullptr;
  std::uint32_t layerChanges_ = 0;
  std::uint32_t scaleChanges_ = 0;
  bool shutDown_ = false;
  bool quitRequested_ = false;
};

template <class F>
void World::VisitObjects(bool includeInactive, F&& visit) const {
  std::vector<Transform*> stack;
  auto walkScene = [&](const Scene& scene) {
    const auto& roots = scene.rootTransforms();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      SceneObject& o = t->sceneObject();
      if (!o.IsAlive()) continue;
      if (!includeInactive && !o.activeInHierarchy()) continue;
      if (visit(o)) return true;
      const auto& kids = t->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return false;
  };
  for (const auto& scene : scenes_)
    if (walkScene(*scene)) return;
  walkScene(*persistent_);
}

}  // namespace ghast
