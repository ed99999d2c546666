#pragma once
// Timed tasks: C++20 coroutines stepped by the runtime between frames.
//   Task blink() { co_await wait(0.5); light->setActive(false); }
//   startTask(blink());
// Waits count scaled game time. A task belongs to the component that started it and ends
// with it (or when its object is switched off). Awaiting another Task runs it to its end.
//
// GCC 12 destroys a temporary twice when it sits in a co_await operand, e.g. the capturing
// lambda of co_await waitUntil([op] {...}) (docs/compiler-faults/coawait_temporary.cpp shows it
// outside the game). So nothing awaited may hold such a temporary, and the types enforce it:
// every awaiter here is trivially destructible, waitUntil takes only a named condition, and a
// child Task is awaited only as a named local:
//   auto loaded = [op] { return op->isDone; };   co_await waitUntil(loaded);
//   Task reset = resetAfterDelay();               co_await reset;
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/scene/coroutine.h"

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
    promise_type* nextInOwner = nullptr;  // the owner's next task (root tasks only)

    Task get_return_object() {
      return Task{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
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
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      child.promise().owner = parent.promise().owner;
      child.promise().epoch = parent.promise().epoch;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() & noexcept { return {h_}; }
  // A temporary child would be one of the temporaries GCC destroys twice: name it first.
  ChildAwaiter operator co_await() && = delete;

 private:
  Handle h_;
};

enum class WaitKind { Seconds, NextFrame, EndOfFrame, Until };

struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  // Until: a named condition in the waiting task's frame, called through check. The frame
  // outlives the wait: it dies only after its task was stopped, and then the wait is dropped.
  const void* condition = nullptr;
  bool (*check)(const void*) = nullptr;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h);
  void await_resume() const noexcept {}
};
static_assert(std::is_trivially_destructible_v<WaitAwaiter>,
              "a co_await operand must not own anything GCC 12 could destroy twice");
static_assert(std::is_trivially_destructible_v<Task::ChildAwaiter>);

// Scaled seconds; at least until the next frame.
inline WaitAwaiter wait(double seconds) { return {WaitKind::Seconds, seconds}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0}; }
// Checked once per frame, first in the frame after the wait began. The condition is a named
// local of the task (any callable returning bool); a temporary one does not compile.
template <class F>
WaitAwaiter waitUntil(const F& condition) {
  return {WaitKind::Until, 0, &condition,
          [](const void* c) { return static_cast<bool>((*static_cast<const F*>(c))()); }};
}
template <class F>
void waitUntil(const F&& condition) = delete;

}  // namespace zd
