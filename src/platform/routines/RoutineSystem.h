#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/WorldSystem.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/routines/RoutineWait.h"

namespace ghast {

class World;

// Runs the timed routines and delayed calls of one world; made on the first StartRoutine or
// Invoke. Components reach it through Component::StartRoutine, StopRoutine, StopAllRoutines,
// Invoke, CancelInvoke and IsInvoking.
//
// When routines resume: fixed-step waits in each fixed step after FixedUpdate; every other wait
// after the frame's Update, in the order the routines began waiting; end-of-frame waits after
// render. Due delayed calls run after the routines, earliest deadline first. Waits for game or
// real time are kept by deadline, so a frame costs nothing for the routines not yet due.
//
// Lifetime: a component's routines stop when its object is deactivated and when it is
// destroyed, not when the component is disabled. Its delayed calls stop only when it is
// destroyed (or cancelled): a deactivated object's calls still come, as a panel's "hide in 2 s"
// must fire even if the panel was switched off meanwhile. A routine stopped from inside itself
// (its own handle, StopAllRoutines, destroying or deactivating its object) runs on to its next
// wait and is removed there; it never resumes again.
class RoutineSystem final : public WorldSystem {
 public:
  explicit RoutineSystem(World& world);
  ~RoutineSystem() override;
  RoutineSystem(const RoutineSystem&) = delete;
  RoutineSystem& operator=(const RoutineSystem&) = delete;

  // ---- routines ----
  // Runs `routine` for `owner` at once, up to its first wait. Refused with a warning on an
  // inactive or destroyed object (the handle is then null).
  RoutineHandle Start(Component& owner, Routine routine);
  // Stops one routine of `owner`; a handle of another component's routine is ignored.
  void Stop(const Component& owner, RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t runningCount() const { return liveRecords_; }

  // ---- delayed calls ----
  // Calls `call` after `seconds` of game time, never in the frame in which it was asked. The
  // name lets the calls made by method name be cancelled by that name; callables have none.
  void Schedule(const Component& owner, std::string name, std::function<void()> call,
                double seconds);
  // Cancels the owner's pending calls with that name; an empty name cancels all of them.
  void Cancel(const Component& owner, std::string_view name = {});
  bool IsScheduled(const Component& owner, std::string_view name = {}) const;

  void RunPhase(FramePhase phase) override;
  void OnComponentStopped(Component& component, StopReason reason) override;
  void OnShutdown() override;

  // Called by a routine's wait: files the suspended frame under its wait.
  void Suspend(Routine::Handle frame, RoutineWait& wait);

 private:
  enum class HeapId : std::uint8_t { None, GameTime, RealTime };
  struct Record {
    Routine::Handle root;
    std::coroutine_handle<> current;  // the innermost frame of the chain, resumed next
    ObjectId owner;
    std::uint32_t generation = 1;
    std::uint32_t waitSerial = 0;  // tells a wait entry whether it is still the routine's wait
    std::function<bool()> predicate;
    bool live = false;
    bool running = false;
    bool stopRequested = false;
    // The deadline heap holding the current wait, if any (a stopped routine leaves its entry
    // there).
    HeapId heap = HeapId::None;
  };
  struct WaitEntry {
    std::uint32_t record;
    std::uint32_t generation;
    std::uint32_t serial;
    RoutineWait::Kind kind;
    int frame;  // frame in which the wait began
    // Counts up with every wait begun in this system: orders waits by when they began.
    std::uint64_t sequence;
    double deadline;  // game or real time; for a fixed-step wait, the fixed time it began at
    RoutineHandle other;
  };
  // Timed waits (game or real time) by deadline, earliest on top: a routine waiting for its
  // deadline costs nothing per frame until it is due. Entries of stopped routines stay in the
  // heap until they come up, or until they outnumber the live ones and the heap is rebuilt.
  struct DeadlineHeap {
    std::vector<WaitEntry> entries;
    std::size_t stale = 0;
  };
  struct DelayedCall {
    ObjectId owner;
    std::string name;
    std::function<void()> call;
    double due;
    int frame;
    bool done;
  };

  // Resumes the due waits of `list` in order, merged by sequence with `dueTimed` (already due,
  // in the order they began).
  void RunWaits(std::vector<WaitEntry>& list, FramePhase phase,
                std::span<const WaitEntry> dueTimed = {});
  void RunFrameWaits();
  // Moves the heap's due entries of live waits to dueTimed_.
  void TakeDue(DeadlineHeap& heap, double now);
  static bool Later(const WaitEntry& a, const WaitEntry& b);
  // Restores the heap order after an entry was appended.
  static void SiftUpLast(DeadlineHeap& heap);
  DeadlineHeap& HeapOf(HeapId id) {
    return id == HeapId::RealTime ? realTimeWaits_ : gameTimeWaits_;
  }
  bool IsCurrent(const WaitEntry& e) const;
  bool IsDue(WaitEntry& e, FramePhase phase);
  void Resume(std::uint32_t index);
  void StopRecord(std::uint32_t index);
  void Finish(std::uint32_t index);
  void RunDelayedCalls();
  static std::uint64_t Key(ObjectId id) {
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
  }

  World& world_;
  std::vector<Record> records_;
  std::vector<std::uint32_t> freeRecords_;
  std::size_t liveRecords_ = 0;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> routinesByOwner_;

  std::uint64_t lastSequence_ = 0;
  // Untimed waits in the order they began. A walk swaps its list out, so waits begun during the
  // walk land in the fresh list and wait for the next walk.
  std::vector<WaitEntry> fixedWaits_;
  std::vector<WaitEntry> frameWaits_;  // next frame, until, another routine
  std::vector<WaitEntry> endOfFrameWaits_;
  std::vector<WaitEntry> walking_;
  std::vector<WaitEntry> kept_;
  DeadlineHeap gameTimeWaits_;
  DeadlineHeap realTimeWaits_;
  // The timed waits due in this frame's walk, in the order they began; and those taken out of
  // a heap that turned out not due yet (begun in this very frame), to go back in.
  std::vector<WaitEntry> dueTimed_;
  std::vector<WaitEntry> notYet_;

  std::vector<DelayedCall> calls_;
  std::vector<DelayedCall> callsWalking_;
  std::vector<DelayedCall> callsKept_;
  std::vector<std::size_t> dueCalls_;
  std::unordered_map<std::uint64_t, int> callsByOwner_;
};

}  // namespace ghast
