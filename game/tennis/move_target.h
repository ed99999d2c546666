#pragma once
// Swings its object from x = -4 to x = 4 and back, leaving y and z to whoever moves them.
#include "platform/scene/component.h"

namespace zd {

class MoveTarget : public Component {
 public:
  float speed = 1;  // one leg from end to end takes 1 / speed seconds of game time

  void update() override;
  // Where x stands at this game time: a triangle wave of height 1 between -4 and 4.
  static float swingX(double gameTime, float speed);
};

}  // namespace zd
