// GCC 12 destroys a capturing lambda twice when it is an argument inside a co_await operand.
// Nothing of the game is needed to see it:
//   g++ -std=c++20 docs/compiler-faults/coawait_temporary.cpp -o /tmp/t && /tmp/t
// prints "made 3 destroyed 4" and exits 1 with GCC 12.2 (every -O level); clang 14 prints
// "made 3 destroyed 3" and exits 0. With a shared_ptr in the capture, as the loading scene had,
// the second destruction drops a reference it does not own: a use after free, then a double
// free. platform/scene/task.h keeps such temporaries out of co_await operands.
#include <coroutine>
#include <cstdio>
#include <functional>

struct Task {
  struct promise_type {
    Task get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> h;
};

int made = 0, destroyed = 0;
struct Tracked {
  Tracked() { ++made; }
  Tracked(const Tracked&) { ++made; }
  Tracked(Tracked&&) noexcept { ++made; }
  ~Tracked() { ++destroyed; }
};

struct Awaiter {
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) {}
  void await_resume() const noexcept {}
};
Awaiter waitUntil(std::function<bool()> f) { return {std::move(f)}; }

Task run() {
  Tracked local;
  co_await waitUntil([local] { return true; });
}

int main() {
  {
    Task t = run();
    t.h.resume();  // to the co_await
    t.h.resume();  // past it
    t.h.destroy();
  }
  std::printf("made %d destroyed %d\n", made, destroyed);
  return made == destroyed ? 0 : 1;
}
