/*
 * Solves the fall for the time the centre reaches restY, then moves x and z on at constant speed.
 */
#include "game/tennis/flight.h"

#include <cmath>

namespace zd {

Landing predictLanding(Vec3 pos, Vec3 vel, float gravityY, float restY) {
  Landing out;
  const float g = -gravityY;
  const float h = pos.y - restY;
  if (g <= 0) return out;
  if (h <= 0 && vel.y <= 0) return out;
  // h + vy t - g t^2 / 2 = 0, the later root.
  const float disc = vel.y * vel.y + 2 * g * h;
  if (disc < 0) return out;
  // With h = 5, vy = 0 and g = 10, t is 1 s.
  const float t = (vel.y + std::sqrt(disc)) / g;
  if (t <= 0) return out;
  out.found = true;
  out.time = t;
  out.point = {pos.x + vel.x * t, restY, pos.z + vel.z * t};
  return out;
}

}  // namespace zd
