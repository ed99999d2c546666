#pragma once
// Where a ball in free flight comes down: no drag, constant gravity, a flat floor.
#include "platform/core/math.h"

namespace zd {

struct Landing {
  bool found = false;
  Vec3 point;     // the ball's centre when it reaches the floor
  float time = 0;  // seconds from now
};

// The ball's centre at `pos` moving at `vel` reaches the height `restY` (the floor plus its
// radius) on its way down. A ball at or below that height and not rising finds none.
Landing predictLanding(Vec3 pos, Vec3 vel, float gravityY, float restY);


}  // namespace zd
