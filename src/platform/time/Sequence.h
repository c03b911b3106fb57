// Timed sequences: C++20 coroutines that wait in game time, real time, for the next frame or a condition.
//   Sequence Blink(Ref<Node> light) { for (;;) { co_await Seconds(0.5f); ... co_await NextFrame(); } }
//   StartSequence(Blink(light));   // in a component; runs the first step at once
// Sequence is lazy and [[nodiscard]]; a sequence may co_await another Sequence (it runs at once, in place).
// Resumed by the SequenceScheduler in the frame loop (after every OnFrame). Take parameters by value and
// give coroutine lambdas no captures (g++ 12 double-frees captures of a lambda awaited in place).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace sky {

class SequenceScheduler;
struct SequenceTask;

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    SequenceTask* task = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr error;
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence runs it in place; the awaiting one goes on when it ends.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();
    ~Awaiter() {
      if (child) child.destroy();
    }
  };
  Awaiter operator co_await() && noexcept { return Awaiter{Release()}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a suspended sequence waits for.
struct SequenceWait {
  enum class Kind : uint8_t { None, GameTime, RealTime, Frame, Condition } kind = Kind::None;
  double until = 0;       // GameTime / RealTime
  uint64_t frame = 0;     // Frame: resume in a later frame than this
  std::function<bool()> condition;
};

namespace sequence_detail {
void SetWait(Sequence::Handle h, SequenceWait wait);
double GameTimeOf(Sequence::Handle h);
double RealTimeOf(Sequence::Handle h);
uint64_t FrameOf(Sequence::Handle h);
}  // namespace sequence_detail

// co_await Seconds(s): resumes in the first frame whose game time is at least s later (follows the time
// scale; a time scale of 0 holds it).
struct Seconds {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// co_await RealSeconds(s): the same in real (unscaled) time.
struct RealSeconds {
  explicit RealSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame's sequence phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// co_await Until(predicate): resumes in the first sequence phase in which the predicate holds.
struct Until {
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

// Names one running sequence (or delayed call) so it can be stopped; stale handles are harmless.
struct SequenceHandle {
  SequenceScheduler* scheduler = nullptr;
  uint64_t id = 0;
  bool Running() const;
  void Stop();
};
using CallHandle = SequenceHandle;

}  // namespace sky
