#include "platform/routines/RoutineSystem.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace ghast {
namespace {

// The engine's tolerance for deadlines: ten frames of 0.05 s reach a 0.5 s wait.
constexpr double kDeadlineTolerance = 1e-9;

// The owner is destroyed, or its destruction (or its object's, or an ancestor's) is queued:
// what it started is over, even though the queue is flushed only at the frame's end.
bool OwnerGone(ObjectId id) {
  auto* c = static_cast<Component*>(Object::Resolve(id));
  if (!c || c->IsDestroying()) return true;
  for (const Transform* t = &c->transform(); t; t = t->parent())
    if (t->sceneObject().IsDestroying()) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------- the coroutine type

Routine::promise_type::~promise_type() {
  if (child) child.destroy();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::EngineError(std::string("a timed routine failed and was stopped: ") + e.what());
  } catch (...) {
    Log::EngineError("a timed routine failed and was stopped");
  }
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& inner = handle_.promise();
  promise_type& outer = parent.promise();
  inner.system = outer.system;
  inner.record = outer.record;
  inner.generation = outer.generation;
  inner.continuation = parent;
  outer.child = handle_;
  parent_ = parent;
  handle_ = {};
  return outer.child;  // the inner routine runs at once, up to its first wait
}

void Routine::await_resume() noexcept {
  if (!parent_) return;
  promise_type& outer = parent_.promise();
  if (outer.child) outer.child.destroy();
  outer.child = {};
  parent_ = {};
}

void RoutineWait::await_suspend(Routine::Handle h) {
  if (RoutineSystem* system = h.promise().system) system->Suspend(h, *this);
}

// ---------------------------------------------------------------- the system

RoutineSystem::RoutineSystem(World& world) : world_(world) {
  world.SubscribePhase(FramePhase::FixedRoutines, this);
  world.SubscribePhase(FramePhase::AfterUpdate, this);
  world.SubscribePhase(FramePhase::EndOfFrame, this);
}

RoutineSystem::~RoutineSystem() {
  for (Record& r : records_) {
    if (!r.live) continue;
    r.live = false;
    r.root.destroy();
  }
}

RoutineHandle RoutineSystem::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner.IsAlive() || !owner.sceneObject().activeInHierarchy()) {
    Log::Warning("StartRoutine: '" + owner.sceneObject().name() +
                 "' is inactive or destroyed; the routine was not started");
    return {};
  }
  std::uint32_t index;
  if (!freeRecords_.empty()) {
    index = freeRecords_.back();
    freeRecords_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(records_.size());
    records_.emplace_back();
  }
  Record& r = records_[index];
  r.root = routine.Release();
  r.current = r.root;
  r.owner = owner.id();
  r.live = true;
  r.running = false;
  r.stopRequested = false;
  Routine::promise_type& p = r.root.promise();
  p.system = this;
  p.record = index;
  p.generation = r.generation;
  const RoutineHandle handle{index, r.generation};
  ++liveRecords_;
  routinesByOwner_[Key(owner.id())].push_back(index);
  Resume(index);
  return handle;
}

void RoutineSystem::Stop(const Component& owner, RoutineHandle handle) {
  if (!IsRunning(handle) || records_[handle.index].owner != owner.id()) return;
  StopRecord(handle.index);
}

void RoutineSystem::StopAll(const Component& owner) {
  auto it = routinesByOwner_.find(Key(owner.id()));
  if (it == routinesByOwner_.end()) return;
  // Finishing a routine edits the owner's list; work from a copy.
  const std::vector<std::uint32_t> indices = it->second;
  for (std::uint32_t index : indices)
    if (records_[index].live) StopRecord(index);
}

bool RoutineSystem::IsRunning(RoutineHandle handle) const {
  if (handle.IsNull() || handle.index >= records_.size()) return false;
  const Record& r = records_[handle.index];
  return r.live && r.generation == handle.generation && !r.stopRequested;
}

void RoutineSystem::StopRecord(std::uint32_t index) {
  Record& r = records_[index];
  if (r.running) {
    // The routine is executing right now (it stopped itself, or something it called did):
    // its frame is destroyed when it next suspends.
    r.stopRequested = true;
    return;
  }
  Finish(index);
}

void RoutineSystem::Finish(std::uint32_t index) {
  Record& r = records_[index];
  if (!r.live) return;
  const Routine::Handle root = r.root;
  const ObjectId owner = r.owner;
  r.live = false;
  r.root = {};
  r.current = {};
  r.predicate = nullptr;
  if (r.heap != HeapId::None) {
    // Its entry stays in the heap; counted so that the heap is rebuilt once they pile up.
    ++HeapOf(r.heap).stale;
    r.heap = HeapId::None;
  }
  if (++r.generation == 0) r.generation = 1;
  --liveRecords_;
  auto it = routinesByOwner_.find(Key(owner));
  if (it != routinesByOwner_.end()) {
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
    if (list.empty()) routinesByOwner_.erase(it);
  }
  // Destroying the frame runs the destructors of the routine's locals (and of any routine it
  // awaited); the record is already free, so whatever they do sees a consistent system.
  root.destroy();
  freeRecords_.push_back(index);
}

void RoutineSystem::Resume(std::uint32_t index) {
  {
    Record& r = records_[index];
    if (OwnerGone(r.owner)) {
      Finish(index);
      return;
    }
    r.running = true;
    const std::coroutine_handle<> frame = r.current;
    frame.resume();
  }
  // The routine may have started others, so the table may have moved: look it up again.
  Record& r = records_[index];
  r.running = false;
  if (r.stopRequested || r.root.done()) Finish(index);
}

void RoutineSystem::Suspend(Routine::Handle frame, RoutineWait& wait) {
  const Routine::promise_type& p = frame.promise();
  Record& r = records_[p.record];
  if (!r.live || r.generation != p.generation || r.stopRequested) return;
  r.current = frame;
  const Time& time = world_.time();
  const std::uint32_t serial = ++r.waitSerial;
  const std::uint64_t sequence = ++lastSequence_;
  // Built in place: an entry assembled on the stack and copied in would stall on its own
  // stores, once per suspension.
  auto file = [&](std::vector<WaitEntry>& list, double deadline, RoutineHandle other = {}) {
    list.emplace_back(p.record, r.generation, serial, wait.kind, time.frameCount(), sequence,
                      deadline, other);
  };
  switch (wait.kind) {
    case RoutineWait::Kind::GameTime:
      r.heap = HeapId::GameTime;
      file(gameTimeWaits_.entries, time.time() + std::max(0.0, wait.seconds));
      SiftUpLast(gameTimeWaits_);
      break;
    case RoutineWait::Kind::RealTime:
      r.heap = HeapId::RealTime;
      file(realTimeWaits_.entries, time.realtimeSinceStartup() + std::max(0.0, wait.seconds));
      SiftUpLast(realTimeWaits_);
      break;
    case RoutineWait::Kind::NextFrame:
      file(frameWaits_, 0.0);
      break;
    case RoutineWait::Kind::Until:
      r.predicate = std::move(wait.predicate);
      file(frameWaits_, 0.0);
      break;
    case RoutineWait::Kind::Routine:
      file(frameWaits_, 0.0, wait.other);
      break;
    case RoutineWait::Kind::EndOfFrame:
      file(endOfFrameWaits_, 0.0);
      break;
    case RoutineWait::Kind::FixedStep:
      file(fixedWaits_, time.fixedTime());
      break;
  }
}

bool RoutineSystem::IsCurrent(const WaitEntry& e) const {
  const Record& r = records_[e.record];
  return r.live && r.generation == e.generation && r.waitSerial == e.serial && !r.stopRequested;
}

bool RoutineSystem::IsDue(WaitEntry& e, FramePhase phase) {
  const Time& time = world_.time();
  if (phase == FramePhase::EndOfFrame) return true;
  if (phase == FramePhase::FixedRoutines) return time.fixedTime() > e.deadline;
  if (e.frame >= time.frameCount()) return false;
  switch (e.kind) {
    case RoutineWait::Kind::Until: {
      // Moved out while it runs: the predicate may stop this very routine, which clears the
      // record's copy.
      std::function<bool()> predicate = std::move(records_[e.record].predicate);
      const bool due = !predicate || predicate();
      if (!due && IsCurrent(e)) records_[e.record].predicate = std::move(predicate);
      return due;
    }
    case RoutineWait::Kind::Routine:
      return !IsRunning(e.other);
    default:
      return true;
  }
}

void RoutineSystem::RunWaits(std::vector<WaitEntry>& list, FramePhase phase,
                             std::span<const WaitEntry> dueTimed) {
  if (list.empty() && dueTimed.empty()) return;
  walking_.clear();
  walking_.swap(list);
  kept_.clear();
  // The due timed waits (after Update only) are merged in by sequence, so that every routine
  // resumes in the order it began waiting, whatever it waited for.
  std::size_t timed = 0;
  auto resumeTimedBefore = [&](std::uint64_t sequence) {
    for (; timed < dueTimed.size() && dueTimed[timed].sequence < sequence; ++timed) {
      const WaitEntry& e = dueTimed[timed];
      if (IsCurrent(e)) Resume(e.record);  // unless a routine resumed before it stopped it
    }
  };
  for (std::size_t i = 0; i < walking_.size(); ++i) {
    WaitEntry e = walking_[i];
    resumeTimedBefore(e.sequence);
    if (!IsCurrent(e)) continue;
    if (!IsDue(e, phase)) {
      kept_.push_back(e);
      continue;
    }
    if (!IsCurrent(e)) continue;  // a predicate stopped it
    records_[e.record].predicate = nullptr;
    Resume(e.record);
  }
  resumeTimedBefore(std::numeric_limits<std::uint64_t>::max());
  // Waits begun during the walk came later than every kept one. With none kept (routines
  // waiting a frame each), the fresh list is the whole list already.
  if (!kept_.empty()) {
    kept_.insert(kept_.end(), list.begin(), list.end());
    list.swap(kept_);
    kept_.clear();
  }
  walking_.clear();
}

// Earliest deadline on top; between equal deadlines, the wait begun first.
bool RoutineSystem::Later(const WaitEntry& a, const WaitEntry& b) {
  return a.deadline != b.deadline ? a.deadline > b.deadline : a.sequence > b.sequence;
}

void RoutineSystem::SiftUpLast(DeadlineHeap& heap) {
  std::push_heap(heap.entries.begin(), heap.entries.end(), Later);
}

void RoutineSystem::TakeDue(DeadlineHeap& heap, double now) {
  std::vector<WaitEntry>& h = heap.entries;
  // Routines stopped while waiting left their entries behind; once they are the majority,
  // drop them all at once rather than carry them (a long wait may never come up).
  constexpr std::size_t kRebuildAt = 64;
  if (heap.stale >= kRebuildAt && heap.stale * 2 > h.size()) {
    std::erase_if(h, [&](const WaitEntry& e) { return !IsCurrent(e); });
    std::make_heap(h.begin(), h.end(), Later);
    heap.stale = 0;
  }
  const int frame = world_.time().frameCount();
  while (!h.empty() && h.front().deadline <= now) {
    std::pop_heap(h.begin(), h.end(), Later);
    const WaitEntry e = h.back();
    h.pop_back();
    if (!IsCurrent(e)) {
      if (heap.stale > 0) --heap.stale;
      continue;
    }
    // Begun in this frame (a fixed step's game time lags the frame's): due from the next one.
    if (e.frame >= frame) {
      notYet_.push_back(e);
      continue;
    }
    records_[e.record].heap = HeapId::None;
    dueTimed_.push_back(e);
  }
  for (const WaitEntry& e : notYet_) {
    h.push_back(e);
    SiftUpLast(heap);
  }
  notYet_.clear();
}

void RoutineSystem::RunFrameWaits() {
  const Time& time = world_.time();
  dueTimed_.clear();
  TakeDue(gameTimeWaits_, time.time() + kDeadlineTolerance);
  TakeDue(realTimeWaits_, time.realtimeSinceStartup() + kDeadlineTolerance);
  // Out of the heaps by deadline; resumed in the order they began.
  std::sort(dueTimed_.begin(), dueTimed_.end(),
            [](const WaitEntry& a, const WaitEntry& b) { return a.sequence < b.sequence; });
  RunWaits(frameWaits_, FramePhase::AfterUpdate, dueTimed_);
  dueTimed_.clear();
}

void RoutineSystem::RunPhase(FramePhase phase) {
  switch (phase) {
    case FramePhase::FixedRoutines:
      RunWaits(fixedWaits_, phase);
      break;
    case FramePhase::AfterUpdate:
      RunFrameWaits();
      RunDelayedCalls();
      break;
    case FramePhase::EndOfFrame:
      RunWaits(endOfFrameWaits_, phase);
      break;
    default:
      break;
  }
}

void RoutineSystem::OnComponentStopped(Component& component, StopReason reason) {
  StopAll(component);
  if (reason == StopReason::Destroyed) Cancel(component);
}

void RoutineSystem::OnShutdown() {
  for (std::uint32_t i = 0; i < records_.size(); ++i)
    if (records_[i].live) StopRecord(i);
  gameTimeWaits_ = {};
  realTimeWaits_ = {};
  calls_.clear();
  callsByOwner_.clear();
}

// ---------------------------------------------------------------- delayed calls

void RoutineSystem::Schedule(const Component& owner, std::string name, std::function<void()> call,
                             double seconds) {
  if (!call || !owner.IsAlive()) return;
  const Time& time = world_.time();
  calls_.push_back(DelayedCall{owner.id(), std::move(name), std::move(call),
                               time.time() + std::max(0.0, seconds), time.frameCount(), false});
  ++callsByOwner_[Key(owner.id())];
}

void RoutineSystem::Cancel(const Component& owner, std::string_view name) {
  auto it = callsByOwner_.find(Key(owner.id()));
  if (it == callsByOwner_.end()) return;
  auto cancel = [&](std::vector<DelayedCall>& list) {
    for (DelayedCall& c : list) {
      if (c.done || c.owner != owner.id() || (!name.empty() && c.name != name)) continue;
      c.done = true;
      if (--it->second == 0) break;
    }
  };
  cancel(callsWalking_);
  if (it->second > 0) cancel(calls_);
  if (it->second <= 0) callsByOwner_.erase(it);
}

bool RoutineSystem::IsScheduled(const Component& owner, std::string_view name) const {
  if (!owner.IsAlive() || !callsByOwner_.contains(Key(owner.id()))) return false;
  auto pending = [&](const std::vector<DelayedCall>& list) {
    return std::any_of(list.begin(), list.end(), [&](const DelayedCall& c) {
      return !c.done && c.owner == owner.id() && (name.empty() || c.name == name);
    });
  };
  return pending(calls_) || pending(callsWalking_);
}

void RoutineSystem::RunDelayedCalls() {
  if (calls_.empty()) return;
  const Time& time = world_.time();
  const double now = time.time() + kDeadlineTolerance;
  callsWalking_.clear();
  callsWalking_.swap(calls_);
  dueCalls_.clear();
  for (std::size_t i = 0; i < callsWalking_.size(); ++i) {
    const DelayedCall& c = callsWalking_[i];
    if (!c.done && c.frame < time.frameCount() && c.due <= now) dueCalls_.push_back(i);
  }
  std::stable_sort(dueCalls_.begin(), dueCalls_.end(), [&](std::size_t a, std::size_t b) {
    return callsWalking_[a].due < callsWalking_[b].due;
  });
  auto consume = [&](DelayedCall& c) {
    c.done = true;
    auto it = callsByOwner_.find(Key(c.owner));
    if (it != callsByOwner_.end() && --it->second <= 0) callsByOwner_.erase(it);
  };
  for (std::size_t i : dueCalls_) {
    // Calls made meanwhile go to calls_, so this list (and the reference) stays put.
    DelayedCall& c = callsWalking_[i];
    if (c.done) continue;  // cancelled by an earlier call
    const bool ownerGone = OwnerGone(c.owner);
    consume(c);
    if (!ownerGone) c.call();
  }
  // Pending calls in the order they were asked, then those asked during the walk.
  callsKept_.clear();
  for (DelayedCall& c : callsWalking_) {
    if (c.done) continue;
    if (OwnerGone(c.owner)) {
      consume(c);
      continue;
    }
    callsKept_.push_back(std::move(c));
  }
  for (DelayedCall& c : calls_) callsKept_.push_back(std::move(c));
  calls_.swap(callsKept_);
  callsKept_.clear();
  callsWalking_.clear();
}

// ---------------------------------------------------------------- component entry points

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_) {
    Log::Warning("StartRoutine: the component is not on an object; the routine was not started");
    return {};
  }
  return world().GetOrAddSystem<RoutineSystem>().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (!object_) return;
  if (RoutineSystem* s = world().GetSystem<RoutineSystem>()) s->Stop(*this, handle);
}

void Component::StopAllRoutines() {
  if (!object_) return;
  if (RoutineSystem* s = world().GetSystem<RoutineSystem>()) s->StopAll(*this);
}

void Component::Invoke(std::function<void()> call, double seconds) {
  if (!object_ || !IsAlive()) return;
  world().GetOrAddSystem<RoutineSystem>().Schedule(*this, {}, std::move(call), seconds);
}

void Component::CancelInvoke() {
  if (!object_) return;
  if (RoutineSystem* s = world().GetSystem<RoutineSystem>()) s->Cancel(*this);
}

bool Component::IsInvoking() const {
  if (!object_) return false;
  const RoutineSystem* s = world().GetSystem<RoutineSystem>();
  return s && s->IsScheduled(*this);
}

}  // namespace ghast
