#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace ghast {

class RoutineSystem;

// The return type of a timed routine: a member coroutine of a component that suspends itself
// with `co_await Wait(2.0)`, `NextFrame()`, `EndOfFrame()`, `FixedStep()`, `WaitRealtime(s)`,
// `Until(predicate)` or by awaiting another routine.
//
//   Routine Fade() { co_await Wait(0.5); ... }
//   StartRoutine(Fade());          // runs synchronously up to its first wait
//   co_await Fade();               // inside a routine: resumes when the inner one finishes
//
// A Routine does nothing until it is started or awaited. Once started, the routine system owns
// its frame; awaiting hands the inner frame to the awaiting routine, so stopping the outer one
// stops the inner one too. Write routines as member functions (or free functions taking what
// they need): a lambda's captures die with the lambda object, before the routine resumes.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // What every frame of a chain knows: the routine system and the started routine (slot and
  // generation) it runs for. Filled in when the chain is started or awaited.
  struct promise_type {
    RoutineSystem* system = nullptr;
    std::uint32_t record = 0;
    std::uint32_t generation = 0;
    // The routine awaiting this one: resumed when this one finishes.
    std::coroutine_handle<> continuation;
    // The routine this one awaits; owned here, so destroying this frame destroys it too.
    Handle child;

    promise_type() = default;
    promise_type(const promise_type&) = delete;
    promise_type& operator=(const promise_type&) = delete;
    ~promise_type();

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // Game code throws nothing of its own; anything that escapes a routine is logged as an
    // engine error and ends that routine (an awaiting routine then goes on).
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  // Gives up the frame (the routine system takes it when the routine is started).
  Handle Release() { return std::exchange(handle_, {}); }

  // ---- awaiting one routine from another ----
  bool await_ready() const noexcept { return !handle_; }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() noexcept;

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  Handle handle_;
  // While awaited: the awaiting frame, whose promise owns the inner frame now.
  Handle parent_;
};

}  // namespace ghast
