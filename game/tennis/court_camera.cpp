#include "game/tennis/court_camera.h"

#include <algorithm>
#include <cmath>

#include "game/tennis/ball.h"
#include "platform/core/time.h"
#include "platform/scene/object.h"

namespace zd {

void CourtCamera::start() {
  startZ_ = z_ = object().position().z;
  place(z_);
}

float CourtCamera::wantedZ(float userZ) const {
  float z = std::min(startZ_, userZ - behind);
  if (ball && ball->activeInHierarchy()) {
    const Ball* b = ball->getComponent<Ball>();
    const float bz = ball->position().z;
    // A ball waiting for its reset is about to jump back to the serve: no need to follow it.
    if (bz < watchBelowZ && !(b && b->isGoingToReset)) z = std::min(z, bz - ballBehind);
  }
  return z;
}

void CourtCamera::lateUpdate() {
  const Object* who = nullptr;
  for (Object* o : follow)
    if (o && o->activeInHierarchy()) {
      who = o;
      break;
    }
  if (!who) return;
  // Game time: a paused match keeps its view.
  const float want = wantedZ(who->position().z);
  const float k = 1 - std::exp(-rate * Time::deltaTime);
  z_ += (want - z_) * k;
  place(z_);
}

void CourtCamera::place(float z) {
  Vec3 p = object().position();
  object().setPosition({p.x, p.y, z});
  object().lookAt({p.x, lookY, z + lookAhead});
}

}  // namespace zd
