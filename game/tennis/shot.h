#pragma once
// One kind of kick: how much lift and how much drive it gives the ball.

namespace zd {

class Shot {
 public:
  float upForce = 0;   // vertical speed added to a kick
  float hitForce = 0;  // speed along the kick direction
};

}  // namespace zd
