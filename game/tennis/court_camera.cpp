#include "game/tennis/court_camera.h"

#include <algorithm>
#include <cmath>

#include "game/tennis/ball.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/scene/object.h"

namespace zd {

void CourtCamera::start() {
  startZ_ = z_ = object().position().z;
  x_ = object().position().x;
  place(z_);
}

float CourtCamera::wantedX(float userX) const {
  const float aspect =
      Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 0;
  if (aspect <= 0 || aspect >= framedAspect) return 0;
  return userX * (1 - aspect / framedAspect);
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
  x_ += (wantedX(who->position().x) - x_) * k;
  place(z_);
}

void CourtCamera::place(float z) {
  Vec3 p = object().position();
  object().setPosition({x_, p.y, z});
  object().lookAt({x_, lookY, z + lookAhead});
}

}  // namespace zd
