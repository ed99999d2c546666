#pragma once
#include <memory>

#include "app/options.h"

namespace zd {
class Store;
}

namespace zd::app {

// One run of the game, in three steps so a host that owns the loop (the browser's animation
// callback) can drive the frames: start() builds the runtime with its modules, step() runs one
// frame, finish() saves and says goodbye.
class GameSession {
 public:
  explicit GameSession(const RunOptions& options);
  // Plays on this store instead of the data directory's (a replay still plays on its own).
  GameSession(const RunOptions& options, std::unique_ptr<Store> store);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // -1 when the frames may begin; otherwise the exit status (2 for a bad request such as a
  // locked level).
  int start();
  // One frame; false once a stop condition holds (nothing ran then).
  bool step();
  // The screenshot, the summary lines and the last save; returns the exit status.
  int finish();

  Store* store() const;
  bool windowed() const;
  // The host paces the frames (the browser's animation callback): no frame cap of our own.
  bool pacedByHost = false;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// Builds the runtime with its modules, runs the frames until a stop condition, saves, and
// returns the exit status (2 for a bad request such as a locked level).
int runGame(const RunOptions& options);
int runGame(const RunOptions& options, std::unique_ptr<Store> store);

}  // namespace zd::app
