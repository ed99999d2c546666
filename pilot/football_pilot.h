#pragma once
// Plays a football level as a person would: confirms the start popup, flicks the ball at the
// goal and bends it in shooting levels, moves the keeper in goalkeeper levels. It sees only
// the screen: object positions through the main camera and the UI.
#include "platform/core/math.h"

namespace zd {

class ScriptedInput;

class FootballPilot {
 public:
  // Called every frame while the football set is on.
  void act(ScriptedInput& input);

 private:
  struct Impl;
  enum class Phase { Start, Aim, Swipe, Steer, Wait };
  Phase phase_ = Phase::Start;
  int frame_ = 0;        // frames in the current phase
  Vec2 touch_;           // where the finger went down
  Vec2 finger_;          // where the finger is now
  Vec2 aim_;             // screen point the swipe ends on
  float bend_ = 0;       // pixels sideways per frame while steering
  Vec3 lastBall_;        // ball on screen last frame
  bool ballSeen_ = false;
  int restFrames_ = 0;   // frames the ball sat still on the spot
};

}  // namespace zd
