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

// The velocity just after a bounce on the floor of a ball arriving at `v`: the vertical part
// turns round at `restitution`; the floor's grip takes `friction` times the vertical impulse
// off the sideways part, never more than it has.
Vec3 rebound(Vec3 v, float restitution, float friction);

}  // namespace zd
