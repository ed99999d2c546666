#pragma once
// One kind of kick: how much lift and how much drive it gives the ball.
#include "platform/core/math.h"

namespace zd {

class Shot {
 public:
  float upForce = 0;   // vertical speed added to a kick
  float hitForce = 0;  // speed along the kick direction

  // The ball's velocity for a kick along the unit direction `dir`.
  Vec3 velocity(Vec3 dir) const { return dir * hitForce + Vec3{0, upForce, 0}; }
};

}  // namespace zd
