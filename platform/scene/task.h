#pragma once
// Timed tasks: C++20 coroutines stepped by the runtime between frames.
//   Task blink() { co_await wait(0.5); light->setActive(false); }
//   startTask(blink());
// Waits count scaled game time. A task belongs to the component that started it and ends
// with it (or when its object is switched off). Awaiting another Task runs it to its end.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace zd {

class Component;

class Task {
 public:
  struct promise_type {
    // Task frames come from a free list: starting a task in steady play costs no heap call
    // once a frame of its size has been used before.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    Component* owner = nullptr;
    std::uint32_t epoch = 0;
    std::coroutine_handle<> continuation;

    Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto c = h.promise().continuation;
        return c ? c : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (h_) h_.destroy();
  }

  bool done() const { return !h_ || h_.done(); }
  Handle release() { return std::exchange(h_, {}); }

  // co_await child: the child runs now, the parent resumes when it returns.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    h_.promise().owner = parent.promise().owner;
    h_.promise().epoch = parent.promise().epoch;
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() noexcept {}

 private:
  Handle h_;
};

enum class WaitKind { Seconds, NextFrame, EndOfFrame, Until };

struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h);
  void await_resume() const noexcept {}
};

// Scaled seconds; at least until the next frame.
inline WaitAwaiter wait(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// Checked once per frame, first in the frame after the wait began.
inline WaitAwaiter waitUntil(std::function<bool()> condition) {
  return {WaitKind::Until, 0, std::move(condition)};
}

}  // namespace zd
