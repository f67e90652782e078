/*
 * Owns the scenes, objects and systems of one running game and drives them. RunFrame advances the
 * clock, catches up on fixed steps, runs pending Start calls and the update walks between the
 * system phases, then carries out queued destruction. Enabling puts a component in the walk lists
 * of the phases it overrides, and disabling takes it out. Because callbacks may create, disable or
 * destroy other objects, loops that run them work on copies, ids or counts taken beforehand, and
 * destroyed objects wait in graveyard_ instead of being freed at once.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Log.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/PreferenceStore.h"

namespace ghast {
namespace {

std::vector<World*>& WorldStack() {
  static std::vector<World*> stack;
  return stack;
}

// Callbacks may add or remove entries of the owning vector while a caller loops over it. The
// copied pointers stay readable because removed components go to graveyard_ first.
template <class T>
std::vector<T*> Snapshot(const std::vector<std::unique_ptr<T>>& owned) {
  std::vector<T*> out;
  out.reserve(owned.size());
  for (const auto& p : owned) out.push_back(p.get());
  return out;
}

constexpr int kWalkIndex(WalkList list) { return static_cast<int>(list); }

constexpr struct {
  WalkList list;
  ComponentPhase phase;
} kWalkPhases[] = {
    {WalkList::FixedUpdate, kPhaseFixedUpdate},
    {WalkList::Update, kPhaseUpdate},
    {WalkList::LateUpdate, kPhaseLateUpdate},
};

}  // namespace

// random_ reads the seed from options_, not from the parameter, which has been moved from;
// options_ must therefore be declared before random_.
World::World(WorldOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      clock_(std::make_unique<VirtualClock>()),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1, true)) {
  WorldStack().push_back(this);
}

// The world leaves the stack last, so callbacks run by Shutdown can still find it there.
World::~World() {
  Shutdown();
  graveyard_.clear();
  auto& stack = WorldStack();
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

PreferenceStore& World::prefs() {
  if (!prefs_) {
    if (options_.dataDirectory.empty()) {
      prefs_ = PreferenceStore::OpenInMemory();
    } else {
      prefs_ = PreferenceStore::Open(PreferenceFileIn(options_.dataDirectory));
    }
  }
  return *prefs_;
}

World* World::Current() {
  auto& stack = WorldStack();
  return stack.empty() ? nullptr : stack.back();
}

// ---------------------------------------------------------------- frames

namespace {

// Tells the frame timer, if there is one, how long its scope took.
class SectionTime {
 public:
  SectionTime(FrameTimer* timer, FrameSection section) : timer_(timer), section_(section) {
    if (timer_) start_ = std::chrono::steady_clock::now();
  }
  ~SectionTime() {
    if (timer_)
      timer_->Timed(section_, std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                            start_).count());
  }
  SectionTime(const SectionTime&) = delete;
  SectionTime& operator=(const SectionTime&) = delete;

 private:
  FrameTimer* timer_;
  FrameSection section_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

// Scene changes come before the clock advances, and fixed steps before input and Update. The
// destroy queue is emptied after the render and end-of-frame phases, so an object queued with
// Destroy still takes part in the rest of its frame.
void World::RunFrame() {
  if (shutDown_) return;
  SectionTime frame(frameTimer_, FrameSection::Frame);
  RunSystems(FramePhase::SceneChanges);
  AdvanceTime();
  RunFixedSteps();
  RunSystems(FramePhase::Input);
  RunSystems(FramePhase::Timeline);
  {
    SectionTime update(frameTimer_, FrameSection::Update);
    RunPendingStarts();
    Walk(WalkList::Update, &Component::Update);
  }
  {
    SectionTime routines(frameTimer_, FrameSection::Routines);
    RunSystems(FramePhase::AfterUpdate);
  }
  {
    SectionTime navigation(frameTimer_, FrameSection::Navigation);
    RunSystems(FramePhase::Navigation);
  }
  {
    SectionTime animation(frameTimer_, FrameSection::Animation);
    RunSystems(FramePhase::Animation);
  }
  {
    SectionTime tweens(frameTimer_, FrameSection::Tweens);
    RunSystems(FramePhase::Tweens);
  }
  {
    SectionTime late(frameTimer_, FrameSection::LateUpdate);
    Walk(WalkList::LateUpdate, &Component::LateUpdate);
  }
  RunSystems(FramePhase::Render);
  RunSystems(FramePhase::EndOfFrame);
  FlushDestroyQueue();
  graveyard_.clear();
}

void World::AdvanceTime() {
  const double real = std::max(0.0, clock_->NextFrameSeconds(time_));
  // The cap applies before the time scale and to game time only. A stall of 0.5 s with a cap of
  // 1/3 s and scale 1 gives deltaTime 1/3 but unscaledDeltaTime 0.5, and brings some 16 or 17
  // fixed steps of 0.02 s instead of 25.
  const double clamped = std::min(real, static_cast<double>(time_.maximumDeltaTime_));
  time_.unscaledDeltaTime_ = static_cast<float>(real);
  time_.realtime_ += real;
  time_.unscaledTime_ += real;
  const double scaled = clamped * time_.timeScale_;
  time_.deltaTime_ = static_cast<float>(scaled);
  time_.time_ += scaled;
  time_.accumulator_ += scaled;
  ++time_.frameCount_;
}

void World::RunFixedSteps() {
  // A small tolerance keeps steps of exactly one fixedDeltaTime from slipping a frame through
  // rounding (three frames of 1/150 s make one step of 0.02 s).
  constexpr double kTolerance = 1e-9;
  // Whole steps are taken and the remainder kept: 0.05 s gives two steps of 0.02 s and leaves 0.01
  // s for the next frame. fixedDeltaTime_ is read again each round, since a callback may change
  // it.
  while (time_.accumulator_ + kTolerance >= time_.fixedDeltaTime_ && !shutDown_) {
    const double step = time_.fixedDeltaTime_;
    time_.accumulator_ -= step;
    time_.fixedTime_ += step;
    // While this is set, deltaTime() and time() give the fixed values to everything run in the
    // step.
    time_.inFixedStep_ = true;
    {
      SectionTime whole(frameTimer_, FrameSection::FixedStep);
      RunPendingStarts();
      {
        SectionTime fixed(frameTimer_, FrameSection::FixedUpdate);
        Walk(WalkList::FixedUpdate, &Component::FixedUpdate);
      }
      {
        SectionTime routines(frameTimer_, FrameSection::FixedRoutines);
        RunSystems(FramePhase::FixedRoutines);
      }
      SectionTime physics(frameTimer_, FrameSection::Physics);
      RunSystems(FramePhase::Physics);
    }
    time_.inFixedStep_ = false;
  }
  if (time_.accumulator_ < 0.0) time_.accumulator_ = 0.0;
}

void World::RunSystems(FramePhase phase) {
  const auto& list = phaseSystems_[static_cast<int>(phase)];
  // Indexing with a fresh size check lets a system subscribe to this phase while it runs:
  // push_back may move the storage, and the newcomer still gets its turn in this pass.
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->RunPhase(phase);
}

void World::SubscribePhase(FramePhase phase, WorldSystem* system) {
  phaseSystems_[static_cast<int>(phase)].push_back(system);
}

void World::RunPendingStarts() {
  if (pendingStart_.empty()) return;
  std::vector<ObjectId> batch;
  batch.swap(pendingStart_);
  for (ObjectId id : batch) {
    auto* c = static_cast<Component*>(Object::Resolve(id));
    if (!c) continue;
    // Cleared even when Start does not run now, so that EnableComponent can queue the component
    // again.
    c->startQueued_ = false;
    // A component disabled before its first run waits for its next enabling.
    if (c->started_ || !c->enableCalled_) continue;
    c->started_ = true;
    c->Start();
  }
}

void World::Walk(WalkList list, void (Component::*call)()) {
  WalkListState& state = walks_[kWalkIndex(list)];
  // Compaction moves entries, so it waits until no walk is in progress; a nested walk would
  // otherwise shift items under the outer index.
  if (walkDepth_ == 0) CompactWalks();
  ++walkDepth_;
  // Components enabled during the walk are appended past `n` and run from the next walk.
  const std::size_t n = state.items.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = state.items[i];
    // Null marks a component disabled since the last compaction; one not yet started still awaits
    // RunPendingStarts.
    if (!c || !c->started_) continue;
    (c->*call)();
  }
  --walkDepth_;
}

// Closes the gaps in place and keeps the order: A, null, C becomes A, C, and the slot of C goes
// from 2 to 1. The slots must follow, because DisableComponent uses them to find its entries.
void World::CompactWalks() {
  for (WalkListState& state : walks_) {
    if (state.holes == 0) continue;
    const int listIndex = static_cast<int>(&state - walks_.data());
    std::size_t out = 0;
    for (Component* c : state.items) {
      if (!c) continue;
      c->walkSlot_[listIndex] = static_cast<std::int32_t>(out);
      state.items[out++] = c;
    }
    state.items.resize(out);
    state.holes = 0;
  }
}

// ---------------------------------------------------------------- lifecycle

void World::CreateAndEnable(Component& c) {
  if (!c.created_) {
    // Set before the call, so that activity changes inside OnCreate do not run it again.
    c.created_ = true;
    c.OnCreate();
  }
  // OnCreate may have disabled, deactivated or destroyed the component, or enabled it already
  // through a nested activation, so everything is checked afresh.
  if (c.IsAlive() && c.enabled_ && !c.enableCalled_ && c.object_->activeInHierarchy_)
    EnableComponent(c);
}

// The component enters the walk lists and the start queue before OnEnable runs, so an OnEnable
// that disables it again finds valid slots to clear.
void World::EnableComponent(Component& c) {
  c.enableCalled_ = true;
  for (const auto& wp : kWalkPhases) {
    if (!c.Overrides(wp.phase)) continue;
    WalkListState& state = walks_[kWalkIndex(wp.list)];
    c.walkSlot_[kWalkIndex(wp.list)] = static_cast<std::int32_t>(state.items.size());
    state.items.push_back(&c);
  }
  if (!c.started_) {
    if (!c.Overrides(kPhaseStart)) {
      c.started_ = true;
    } else if (!c.startQueued_) {
      c.startQueued_ = true;
      pendingStart_.push_back(c.id());
    }
  }
  c.OnEnable();
}

void World::DisableComponent(Component& c) {
  for (int i = 0; i < static_cast<int>(WalkList::Count); ++i) {
    std::int32_t& slot = c.walkSlot_[i];
    if (slot < 0) continue;
    // The entry is blanked rather than erased, since a walk may be running over this list and the
    // slots of the others must stay right.
    walks_[i].items[static_cast<std::size_t>(slot)] = nullptr;
    ++walks_[i].holes;
    slot = -1;
  }
  c.enableCalled_ = false;
  c.OnDisable();
}

void World::ActivateTree(SceneObject& o) {
  SceneObject* root = &o;
  ActivateTrees(std::span<SceneObject* const>(&root, 1));
}

// Sets the flags for the whole tree before any callback runs, parents ahead of children, so the
// first OnCreate already sees the full set of active objects. A child switched off by itself ends
// its branch.
void World::MarkTreeActive(SceneObject& o, std::vector<SceneObject*>& order) {
  if (!o.activeSelf_ || o.activeInHierarchy_ || !o.IsAlive()) return;
  o.activeInHierarchy_ = true;
  order.push_back(&o);
  for (Transform* kid : o.transform_->children_)
    if (kid->IsAlive() && kid->parent_ == o.transform_) MarkTreeActive(kid->sceneObject(), order);
}

void World::ActivateTrees(std::span<SceneObject* const> roots) {
  std::vector<SceneObject*> order;
  for (SceneObject* root : roots) MarkTreeActive(*root, order);
  // Ids, not pointers: a callback may destroy objects further down the list.
  std::vector<ObjectId> ids;
  ids.reserve(order.size());
  for (SceneObject* o : order) ids.push_back(o->id());
  for (ObjectId id : ids) {
    auto* o = static_cast<SceneObject*>(Object::Resolve(id));
    // A callback may have deactivated or destroyed it: it is created when it next activates.
    if (!o || !o->activeInHierarchy_) continue;
    for (Component* c : Snapshot(o->components_)) {
      if (!o->activeInHierarchy_ || !o->IsAlive()) break;
      if (c->IsAlive()) CreateAndEnable(*c);
    }
  }
}

// Unlike activation, the flag changes object by object: a parent's components get their callbacks
// while the children below still read as active.
void World::DeactivateTree(SceneObject& o) {
  if (!o.activeInHierarchy_ || !o.IsAlive()) return;
  o.activeInHierarchy_ = false;
  for (Component* c : Snapshot(o.components_)) {
    if (!c->IsAlive()) continue;
    NotifyStopped(*c, StopReason::Deactivated);
    if (c->enableCalled_) DisableComponent(*c);
  }
  // Copied because a callback may re-parent a child or its siblings; the parent check then skips
  // those that have left.
  const std::vector<Transform*> kids = o.transform_->children_;
  for (Transform* kid : kids)
    if (kid->IsAlive() && kid->parent_ == o.transform_) DeactivateTree(kid->sceneObject());
}

void World::SetActive(SceneObject& o, bool active) {
  if (o.activeSelf_ == active || !o.IsAlive()) return;
  o.activeSelf_ = active;
  if (o.constructing_ || o.tearingDown_) return;
  const Transform* parent = o.transform_->parent_;
  if (parent && !parent->sceneObject().activeInHierarchy_) return;
  if (active)
    ActivateTree(o);
  else
    DeactivateTree(o);
}

// Before creation or under an inactive object only the flag is stored, and CreateAndEnable reads
// it later. Unlike deactivation, disabling does not call NotifyStopped, so the systems are not
// told of a stop.
void World::SetEnabled(Component& c, bool enabled) {
  if (!c.hasEnabledSwitch_ || c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  if (!c.IsAlive() || !c.created_ || !c.object_->activeInHierarchy_) return;
  if (enabled && !c.enableCalled_)
    EnableComponent(c);
  else if (!enabled && c.enableCalled_)
    DisableComponent(c);
}

void World::NotifyStopped(Component& c, StopReason reason) {
  for (const auto& system : systems_) system->OnComponentStopped(c, reason);
}

// SetParent passes the activity from before the move; callbacks run only if the new place changes
// it. An active object moved from one active parent to another gets none.
void World::OnHierarchyActivityMayChange(SceneObject& o, bool wasActive) {
  if (o.constructing_ || o.tearingDown_ || !o.IsAlive()) return;
  const Transform* parent = o.transform_->parent_;
  const bool now = o.activeSelf_ && (!parent || parent->sceneObject().activeInHierarchy_);
  if (now && !wasActive)
    ActivateTree(o);
  else if (!now && wasActive)
    DeactivateTree(o);
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name, int buildIndex) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex, false));
  Scene& scene = *scenes_.back();
  if (!active_) active_ = &scene;
  return scene;
}

Scene& World::activeScene() {
  if (!active_) {
    if (!scenes_.empty())
      active_ = scenes_.front().get();
    else
      CreateScene("Untitled");
  }
  return *active_;
}

void World::SetActiveScene(Scene& scene) {
  if (scene.isPersistentSet()) {
    Log::EngineWarning("the persistent set cannot be the active scene");
    return;
  }
  active_ = &scene;
}

void World::UnloadScene(Scene& scene) {
  if (scene.isPersistentSet()) {
    Log::EngineError("the persistent set cannot be unloaded");
    return;
  }
  // Copied, since each teardown erases its root from roots_. A root destroyed along the way is
  // still held by graveyard_, so it can be asked whether it is alive.
  const std::vector<Transform*> roots = scene.roots_;
  for (Transform* t : roots)
    if (t->IsAlive()) DestroyObjectNow(t->sceneObject());
  scene.loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(),
                         [&](const auto& s) { return s.get() == &scene; });
  if (it == scenes_.end()) return;
  // Holds the scene until the end of the function, since active_ is compared with its address.
  // After the return, the reference passed in is dead.
  std::unique_ptr<Scene> gone = std::move(*it);
  scenes_.erase(it);
  if (active_ == gone.get()) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

Scene* World::FindScene(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

void World::MoveToScene(SceneObject& object, Scene& scene) {
  if (object.scene_ == &scene) return;
  if (!object.transform_->parent_) {
    auto& oldRoots = object.scene_->roots_;
    oldRoots.erase(std::remove(oldRoots.begin(), oldRoots.end(), object.transform_), oldRoots.end());
    scene.roots_.push_back(object.transform_);
  }
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->scene_ = &scene;
    for (Transform* kid : o->transform_->children_) stack.push_back(&kid->sceneObject());
  }
}

void World::MakePersistent(SceneObject& object) {
  if (!object.IsAlive()) return;
  if (object.transform_->parent_) {
    Log::EngineWarning("MakePersistent works on root objects only; '" + object.name_ +
                       "' has a parent and stays in its scene");
    return;
  }
  MoveToScene(object, *persistent_);
}

// ---------------------------------------------------------------- objects

SceneObject& World::CreateObject(std::string name, Transform* parent) {
  if (parent && !parent->IsAlive()) parent = nullptr;
  Scene& scene = parent ? *parent->sceneObject().scene_ : activeScene();
  SceneObject& o = CreateObjectUnderConstruction(std::move(name), scene, true);
  if (parent) {
    auto& roots = scene.roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), o.transform_), roots.end());
    // Linked by hand, not through SetParent: the new transform starts dirty and has no world pose
    // to keep, and activation waits for FinishConstruction.
    o.transform_->parent_ = parent;
    parent->children_.push_back(o.transform_);
  }
  FinishConstruction(o);
  return o;
}

// The object is registered and listed as a root but gets no activation callbacks until
// FinishConstruction, so the caller can set up links and components first.
SceneObject& World::CreateObjectUnderConstruction(std::string name, Scene& scene, bool activeSelf) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& o = *owned;
  o.scene_ = &scene;
  o.activeSelf_ = activeSelf;
  o.constructing_ = true;
  auto transform = NewComponent<Transform>();
  transform->object_ = &o;
  transform->created_ = true;
  o.transform_ = transform.get();
  o.components_.push_back(std::move(transform));
  o.worldSlot_ = objects_.size();
  objects_.push_back(std::move(owned));
  scene.roots_.push_back(o.transform_);
  return o;
}

void World::FinishConstruction(SceneObject& root) {
  SceneObject* one = &root;
  FinishConstruction(std::span<SceneObject* const>(&one, 1));
}

// All the trees leave construction before the first callback, and the ready roots activate
// together, so callbacks in one tree find the objects of another already active. A root under an
// inactive parent waits for that parent.
void World::FinishConstruction(std::span<SceneObject* const> roots) {
  std::vector<SceneObject*> ready;
  for (SceneObject* root : roots) {
    if (!root->IsAlive()) continue;
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      o->constructing_ = false;
      for (Transform* kid : o->transform_->children_) stack.push_back(&kid->sceneObject());
    }
    const Transform* parent = root->transform_->parent_;
    if (!parent || parent->sceneObject().activeInHierarchy_) ready.push_back(root);
  }
  ActivateTrees(ready);
}

void World::Destroy(Object* target, double delaySeconds) {
  if (!target || !target->IsAlive()) return;
  if (delaySeconds > 0.0) {
    // The due time is on the scaled game clock, so a time scale of 0 holds it back. Storing the id
    // lets the object go earlier by other means.
    timedDestroys_.push_back({target->id(), time_.time() + delaySeconds});
    return;
  }
  if (auto* o = dynamic_cast<SceneObject*>(target)) {
    if (o->destroyQueued_) return;
    o->destroyQueued_ = true;
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::EngineError("a Transform cannot be destroyed on its own; destroy its object instead");
      return;
    }
    if (c->destroyQueued_) return;
    c->destroyQueued_ = true;
  } else {
    Log::EngineWarning("Destroy: only scene objects and components can be destroyed");
    return;
  }
  destroyQueue_.push_back(target->id());
}

void World::DestroyNow(Object* target) {
  if (!target || !target->IsAlive()) return;
  if (auto* o = dynamic_cast<SceneObject*>(target)) {
    DestroyObjectNow(*o);
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::EngineError("a Transform cannot be destroyed on its own; destroy its object instead");
      return;
    }
    DestroyComponentNow(*c);
  }
}

void World::FlushDestroyQueue() {
  if (!timedDestroys_.empty()) {
    // The same tolerance as the fixed steps: ten frames of 0.05 s reach a 0.5 s deadline.
    const double now = time_.time() + 1e-9;
    // Pending entries move to the front and due ones to the tail, each group in its old order, so
    // the tail can be cut off in one go.
    auto due = std::stable_partition(timedDestroys_.begin(), timedDestroys_.end(),
                                     [&](const TimedDestroy& d) { return d.due > now; });
    for (auto it = due; it != timedDestroys_.end(); ++it)
      if (Object* o = Object::Resolve(it->target)) Destroy(o);
    timedDestroys_.erase(due, timedDestroys_.end());
  }
  // OnDestroy may destroy more; those go in the same frame, within reason.
  for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
    std::vector<ObjectId> batch;
    // Requests made by the callbacks fill the emptied queue and form the next round; what is left
    // after 16 rounds waits for the next flush.
    batch.swap(destroyQueue_);
    for (ObjectId id : batch)
      if (Object* o = Object::Resolve(id)) DestroyNow(o);
  }
}

void World::DestroyComponentNow(Component& c) {
  if (!c.IsAlive()) return;
  c.destroyQueued_ = true;
  NotifyStopped(c, StopReason::Destroyed);
  if (c.enableCalled_) DisableComponent(c);
  if (c.created_) c.OnDestroy();
  if (!c.IsAlive()) return;
  c.Retire();
  auto& list = c.object_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    // Ownership moves to graveyard_ because one of the component's own methods may still be
    // running further up the call stack.
    graveyard_.push_back(std::move(*it));
    list.erase(it);
  }
}

void World::DestroyObjectNow(SceneObject& o) {
  if (!o.IsAlive() || o.tearingDown_) return;
  TearDownTree(o);
}

// Each component in the snapshot is disabled before any of them gets OnDestroy. tearingDown_ makes
// a nested destroy of this object return at once, and the round limit stops callbacks that keep
// adding children.
void World::TearDownTree(SceneObject& o) {
  o.tearingDown_ = true;
  o.destroyQueued_ = true;
  // Children first; a child made during a callback is torn down too.
  for (int guard = 0; guard < 8 && !o.transform_->children_.empty(); ++guard) {
    const std::vector<Transform*> kids = o.transform_->children_;
    for (Transform* kid : kids)
      if (kid->IsAlive() && !kid->sceneObject().tearingDown_) TearDownTree(kid->sceneObject());
  }
  const std::vector<Component*> comps = Snapshot(o.components_);
  for (Component* c : comps) {
    if (!c->IsAlive()) continue;
    NotifyStopped(*c, StopReason::Destroyed);
    if (c->enableCalled_) DisableComponent(*c);
  }
  o.activeInHierarchy_ = false;
  for (Component* c : comps)
    if (c->IsAlive() && c->created_) {
      // Cleared first, so that OnDestroy is not run again if the callback destroys this component
      // directly.
      c->created_ = false;
      c->OnDestroy();
    }
  ReleaseObject(o);
}

void World::ReleaseObject(SceneObject& o) {
  Transform* t = o.transform_;
  for (Transform* kid : t->children_) kid->parent_ = nullptr;  // already released
  t->children_.clear();
  auto& siblings = t->parent_ ? t->parent_->children_ : o.scene_->roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
  t->parent_ = nullptr;
  for (const auto& c : o.components_) c->Retire();
  o.Retire();
  const std::size_t slot = o.worldSlot_;
  std::unique_ptr<SceneObject> owned = std::move(objects_[slot]);
  // The last object fills the gap: removing slot 1 of 4 moves slot 3 there and updates its
  // worldSlot_. The order of objects_ is not kept.
  if (slot + 1 != objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->worldSlot_ = slot;
  }
  objects_.pop_back();
  graveyard_.push_back(std::move(owned));
}

// Runs once. Systems hear first, then OnQuit runs while the scenes are still loaded, and only then
// are the scenes and the persistent set torn down.
void World::Shutdown() {
  if (shutDown_) return;
  for (const auto& system : systems_) system->OnShutdown();
  std::vector<ObjectId> quitters;
  VisitObjects(false, [&](SceneObject& o) {
    for (const auto& c : o.components_)
      if (c->Overrides(kPhaseQuit)) quitters.push_back(c->id());
    return false;
  });
  for (ObjectId id : quitters)
    if (auto* c = static_cast<Component*>(Object::Resolve(id))) c->OnQuit();
  // From here RunFrame does nothing, and RunFixedSteps ends its loop if Shutdown was called inside
  // a step.
  shutDown_ = true;
  while (!scenes_.empty()) UnloadScene(*scenes_.back());
  const std::vector<Transform*> roots = persistent_->roots_;
  for (Transform* t : roots)
    if (t->IsAlive()) DestroyObjectNow(t->sceneObject());
  active_ = nullptr;
  graveyard_.clear();
}

// ---------------------------------------------------------------- finding

SceneObject* World::Find(std::string_view name) const {
  const auto slash = name.find('/');
  SceneObject* found = nullptr;
  if (slash == std::string_view::npos) {
    VisitObjects(false, [&](SceneObject& o) {
      if (o.name() == name) found = &o;
      return found != nullptr;
    });
    return found;
  }
  // A path: the first name is a root object, the rest a path below it.
  const std::string_view first = name.substr(0, slash);
  // "Level/Door/Handle" splits into Level and Door/Handle. A name that ends right after its first
  // slash gives an empty rest, for which Transform::Find returns null.
  const std::string_view rest = name.substr(slash + 1);
  auto tryScene = [&](const Scene& scene) {
    for (Transform* t : scene.rootTransforms()) {
      if (t->sceneObject().name() != first) continue;
      Transform* hit = t->Find(rest);
      // An inactive hit does not end the search: another root of the same name, or a later scene,
      // may still match.
      if (hit && hit->sceneObject().activeInHierarchy()) return &hit->sceneObject();
    }
    return static_cast<SceneObject*>(nullptr);
  };
  for (const auto& s : scenes_)
    if ((found = tryScene(*s))) return found;
  return tryScene(*persistent_);
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  VisitObjects(false, [&](SceneObject& o) {
    if (o.tag() == tag) found = &o;
    return found != nullptr;
  });
  return found;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  VisitObjects(false, [&](SceneObject& o) {
    if (o.tag() == tag) out.push_back(&o);
    return false;
  });
  return out;
}

}  // namespace ghast
