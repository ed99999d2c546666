#include "game/tennis/landing_marker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/tennis/ball.h"
#include "game/tennis/flight.h"
#include "game/tennis/player.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace zd {

namespace {

// A ball rolling or resting on the floor comes down nowhere worth showing.
constexpr float kLeastFlight = 0.08f;

}  // namespace

// Where the floor track from `a` to `b` leaves the area through its back or a side (not across
// maxZ, towards the net: such a ball is on its way to the other half).
bool LandingMarker::exitPoint(Vec3 a, Vec3 b, Vec3& out, float& along) const {
  float t0 = 0, t1 = 1;
  int leaves = -1;  // which edge sets t1: 0 minX, 1 maxX, 2 minZ, 3 maxZ
  const float d[2] = {b.x - a.x, b.z - a.z};
  const float lo[2] = {minX, minZ}, hi[2] = {maxX, maxZ};
  const float at[2] = {a.x, a.z};
  for (int k = 0; k < 2; ++k) {
    if (std::fabs(d[k]) < 1e-6f) {
      if (at[k] < lo[k] || at[k] > hi[k]) return false;
      continue;
    }
    float tLo = (lo[k] - at[k]) / d[k], tHi = (hi[k] - at[k]) / d[k];
    int eLo = 2 * k, eHi = 2 * k + 1;
    if (tLo > tHi) {
      std::swap(tLo, tHi);
      std::swap(eLo, eHi);
    }
    t0 = std::max(t0, tLo);
    if (tHi < t1) {
      t1 = tHi;
      leaves = eHi;
    }
  }
  if (t0 > t1 || leaves < 0 || leaves == 3) return false;
  out = {a.x + d[0] * t1, b.y, a.z + d[1] * t1};
  along = t1;
  return true;
}

void LandingMarker::hide() {
  shown_ = false;
  reachable_ = false;
  object().meshVisible = false;
}

void LandingMarker::lateUpdate() {
  if (!ball || !ball->activeInHierarchy()) return hide();
  auto* rb = ball->getComponent<Rigidbody>();
  auto* b = ball->getComponent<Ball>();
  if (!rb || (b && b->isGoingToReset)) return hide();
  const Vec3 g = rb->useGravity ? Physics::gravity : Vec3{};
  const float restY = floorY + ballRadius;
  const Vec3 vel = rb->velocity();
  const Vec3 from = ball->position();
  Landing l = predictLanding(from, vel, g.y, restY);
  if (!l.found || l.time < kLeastFlight) return hide();
  auto inArea = [&](Vec3 p) { return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ; };
  Vec3 p = l.point;
  // A ball flying out over the back or a side of the area still shows where it leaves it: that
  // is where the user can still meet it.
  if (!inArea(p)) {
    float along = 0;
    if (!exitPoint(from, l.point, p, along)) return hide();
    // Only while it is low enough to be kicked there; a ball over everyone is nobody's to chase.
    const float t = along * l.time;
    if (from.y + vel.y * t + 0.5f * g.y * t * t > reachTop) return hide();
  }

  shown_ = true;
  point_ = {p.x, floorY, p.z};
  reachable_ = false;
  for (Player* pl : players) {
    if (!pl || !pl->object().activeInHierarchy()) continue;
    reachable_ = pl->inReachAtFloor(point_);
    break;
  }
  object().meshVisible = true;
  object().setPosition({p.x, floorY + 0.02f, p.z});
  // Wide while the ball is high, down to its own size as it lands.
  const float across = size * (1 + 0.6f * std::min(l.time, 1.0f));
  object().setLocalScale({across, 1, across});
  if (auto* mesh = object().getComponent<MeshRenderer>(); mesh && mesh->material)
    mesh->material->color = reachable_ ? inReach : away;
}

}  // namespace zd
