#pragma once
// Plays a foot-tennis match as a person would: confirms the start popup, then walks the
// character to where the ball will come down on its half. It sees only the screen: object
// positions through the main camera and the UI.
#include "platform/core/math.h"

namespace zd {

class ScriptedInput;

class TennisPilot {
 public:
  // Called every frame while the foot-tennis set is on.
  void act(ScriptedInput& input);

 private:
  bool started_ = false;
};

}  // namespace zd
