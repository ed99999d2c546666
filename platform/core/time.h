#pragma once
// Frame and game time. The runtime writes these once per frame; everyone else reads them.
// The values live in the engine context (platform/engine/engine_context.h); `Time::x` names
// them where the code reads them.

namespace zd {

struct TimeState {
  float deltaTime = 0;          // scaled frame time
  float unscaledDeltaTime = 0;  // real frame time, capped
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;         // physics step
  float maximumDeltaTime = 0.3333333f;  // cap of one frame's time
  double time = 0;                      // scaled seconds since start
  double unscaledTime = 0;              // real seconds since start
  long frameCount = 0;
  bool inFixedStep = false;
};

TimeState& timeState();  // the engine context's

struct Time {
  static inline float& deltaTime = timeState().deltaTime;
  static inline float& unscaledDeltaTime = timeState().unscaledDeltaTime;
  static inline float& timeScale = timeState().timeScale;
  static inline float& fixedDeltaTime = timeState().fixedDeltaTime;
  static inline float& maximumDeltaTime = timeState().maximumDeltaTime;
  static inline double& time = timeState().time;
  static inline double& unscaledTime = timeState().unscaledTime;
  static inline long& frameCount = timeState().frameCount;
  static inline bool& inFixedStep = timeState().inFixedStep;

  static void reset() { timeState() = TimeState{}; }
};

}  // namespace zd
