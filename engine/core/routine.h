#pragma once
#include <coroutine>
#include <cstdint>
#include <optional>
#include <utility>

namespace engine {

// A frame-driven coroutine. Created suspended; starting it (GameObject::
// StartRoutine) runs its first segment at once, then the runtime resumes it
// when its wait has passed. Waits count game time. A routine belongs to the
// object it was started on and ends for good when that object is deactivated
// or destroyed: code after the pending wait never runs.
//
// Take parameters by value or as Ref: a reference parameter outlives nothing.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    std::optional<float> pendingWait;   // set by WaitForSeconds, turned into wakeTime by the runner
    double wakeTime = 0;
    std::uint64_t wakeFrame = 0;        // a wait never resumes in the frame it was made
    std::coroutine_handle<promise_type> child;  // an awaited routine, owned here

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    ~promise_type() {
      if (child) child.destroy();
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  // A routine dropped before it finished (never started, or replaced by
  // another) is a bug and logged as an error: its code after the first
  // suspension never runs.
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle); }
  bool Done() const { return !handle || handle.done(); }
  Handle Release() { return std::exchange(handle, {}); }

  // Awaiting a routine runs it to its first wait at once; the awaiting routine
  // continues in the frame the awaited one finishes.
  auto operator co_await() && {
    struct Awaiter {
      Routine routine;
      bool await_ready() {
        if (!routine.handle) return true;
        routine.handle.resume();
        return routine.handle.done();
      }
      void await_suspend(Handle parent) { parent.promise().child = routine.Release(); }
      void await_resume() {}
    };
    return Awaiter{std::move(*this)};
  }

 private:
  void Reset();
  Handle handle;
};

// Suspends for `seconds` of game time; 0 resumes on the next frame.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().pendingWait = seconds < 0 ? 0 : seconds; }
  void await_resume() const noexcept {}
};


}  // namespace engine
