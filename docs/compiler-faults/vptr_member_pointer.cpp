// GCC 12's -fsanitize=vptr miscompiles a call through a member function pointer whose object is
// a field of a polymorphic base class: the check reads a stack slot that was never written, says
// the object "has invalid vptr" and then calls with a wrong `this`. Nothing of the game is needed:
//   g++ -std=c++20 -fsanitize=vptr docs/compiler-faults/vptr_member_pointer.cpp -o /tmp/t && /tmp/t
// reports (at -O0) "member access within address ... which does not point to an object of type
// 'Base'" and dies of SIGSEGV with GCC 12.2 at -O0 and -O2; without -fsanitize=vptr, and with
// clang 14's -fsanitize=vptr, it prints "called 1" and exits 0. Our match tests call the delayed ad tasks
// this way (tests/game/match/match_actions_test.cpp), so the GCC sanitizer build leaves out the
// vptr check only (CMakeLists.txt); the clang stage keeps it.
#include <cstdio>

struct Game {
  virtual ~Game() = default;
  int calls = 0;
  void kick() { ++calls; }
};

struct Base {
  virtual ~Base() = default;
  Game* gm = nullptr;
};

struct Fixture : Base {
  void body() {
    void (Game::*action)() = &Game::kick;
    (gm->*action)();
  }
};

int main() {
  Game g;
  Fixture f;
  f.gm = &g;
  f.body();
  std::printf("called %d\n", g.calls);
  return g.calls == 1 ? 0 : 1;
}
