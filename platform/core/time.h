#pragma once
// Frame and game time. The runtime writes these once per frame; everyone else reads them.

namespace zd {

struct Time {
  static inline float deltaTime = 0;          // scaled frame time
  static inline float unscaledDeltaTime = 0;  // real frame time, capped
  static inline float timeScale = 1;
  static inline float fixedDeltaTime = 0.02f;   // physics step
  static inline float maximumDeltaTime = 0.3333333f;  // cap of one frame's time
  static inline double time = 0;           // scaled seconds since start
  static inline double unscaledTime = 0;   // real seconds since start
  static inline long frameCount = 0;
  static inline bool inFixedStep = false;

  static void reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 0.3333333f;
    time = unscaledTime = 0;
    frameCount = 0;
    inFixedStep = false;
  }
};

}  // namespace zd
