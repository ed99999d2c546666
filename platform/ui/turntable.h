#pragma once
// Turns its object slowly about the vertical axis (a display stand, a drifting camera rig),
// optionally swinging back and forth instead of going round.
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace zd {

class Turntable : public Component {
 public:
  float degreesPerSecond = 20;
  float swingDegrees = 0;  // > 0: swing this far either side instead of turning round
  Vec3 axis{0, 1, 0};
  bool realTime = true;  // keeps turning while the game time stands still

  void start() override;
  void update() override;

 private:
  Quat base_;
  double clock_ = 0;
};

}  // namespace zd
