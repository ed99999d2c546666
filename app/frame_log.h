#pragma once
// A timing log for measuring start-up and scene changes from outside (scripts/bench): with
// ZD_FRAME_LOG=FILE the game writes one line when main begins, one when the first scene is
// asked for, and one per frame with the frame's end on the steady clock, the time since the
// previous frame's end and the open scenes. Times are nanoseconds of CLOCK_MONOTONIC, so a
// parent that noted the clock before exec can tell how long the start-up took.
#include <cstdio>

namespace zd {
class SceneManager;
}

namespace zd::app {

class FrameLog {
 public:
  // Opens the file named by ZD_FRAME_LOG, if set, and writes the "main" line.
  static void begin();
  static void mark(const char* what);  // "NAME NS"
  static void frame(long index, const SceneManager& scenes);
  static void end();

 private:
  static inline std::FILE* file_ = nullptr;
  static inline long long lastNs_ = 0;
};

}  // namespace zd::app
