/*
 * Derives x from game time alone instead of adding steps, so the swing gathers no drift over
 * uneven frames.
 */
#include "game/tennis/move_target.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/scene/object.h"

namespace zd {

float MoveTarget::swingX(double gameTime, float speed) {
  const double u = gameTime * speed;
  double m = u - 2.0 * std::floor(u / 2.0);  // u mod 2 in [0, 2), also for negative speeds
  // The second leg is folded back: m = 1.5 gives t = 0.5, so x = 0.
  const double t = m <= 1.0 ? m : 2.0 - m;
  const Vec3 a{-4, 0, 0}, b{4, 0, 0};
  return (a + (b - a) * static_cast<float>(t)).x;
}

void MoveTarget::update() {
  Object& self = object();
  Vec3 p = self.position();
  p.x = swingX(Time::time, speed);
  self.setPosition(p);
}

}  // namespace zd
