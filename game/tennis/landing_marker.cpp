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
  const Landing l = predictLanding(ball->position(), rb->velocity(), g.y, floorY + ballRadius);
  if (!l.found || l.time < kLeastFlight) return hide();
  const Vec3 p = l.point;
  if (p.x < minX || p.x > maxX || p.z < minZ || p.z > maxZ) return hide();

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
