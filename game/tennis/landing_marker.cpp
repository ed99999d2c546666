#include "game/tennis/landing_marker.h"

#include <algorithm>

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
constexpr int kBouncesFollowed = 3;

}  // namespace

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
  Vec3 vel = rb->velocity();
  Landing l = predictLanding(ball->position(), vel, g.y, restY);
  if (!l.found || l.time < kLeastFlight) return hide();
  float time = l.time;
  auto inArea = [&](Vec3 p) { return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ; };
  // A bounce short of the user's reach is not where to go: follow the ball to the next one.
  for (int bounce = 0; bounce < kBouncesFollowed && inArea(l.point) && l.point.z > reachFromZ;
       ++bounce) {
    const Vec3 impact{vel.x, vel.y + g.y * l.time, vel.z};
    const Landing next = predictLanding(l.point, rebound(impact, restitution, friction), g.y, restY);
    if (!next.found || !inArea(next.point)) break;
    vel = rebound(impact, restitution, friction);
    l = next;
    time += next.time;
  }
  const Vec3 p = l.point;
  if (!inArea(p)) return hide();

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
  const float across = size * (1 + 0.6f * std::min(time, 1.0f));
  object().setLocalScale({across, 1, across});
  if (auto* mesh = object().getComponent<MeshRenderer>(); mesh && mesh->material)
    mesh->material->color = reachable_ ? inReach : away;
}

}  // namespace zd
