#include "platform/kick/slow_motion.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/kick/shooter_base.h"
#include "platform/physics/physics.h"
#include "platform/scene/object.h"

namespace zd {

void SlowMotion::awake() {
  shared = this;
  shotSub_.bind(ShooterBase::EventShoot, [this] { armed_ = enabledForShots; });
}

void SlowMotion::start() {}

SlowMotion::~SlowMotion() {
  restore();
  if (shared == this) shared = nullptr;
}

void SlowMotion::onDisable() { restore(); }

void SlowMotion::reset() {
  restore();
  armed_ = false;
}

void SlowMotion::restore() {
  // A scale other than ours belongs to someone else (pause, match end): leave it.
  if (slowed_ && Time::timeScale == slowScale) Time::timeScale = 1;
  slowed_ = false;
}

void SlowMotion::update() {
  if (slowed_) {
    if (Time::timeScale != slowScale) {
      slowed_ = false;  // paused or ended meanwhile; that scale wins
    } else if (Time::unscaledTime - slowedAt_ >= realDuration) {
      restore();
    }
    return;
  }
  if (!armed_ || !ball || Time::timeScale != 1) return;
  Vec3 p = ball->object().position();
  Vec3 v = ball->velocity();
  float line = goalLine ? goalLine->position().z : 0;
  if (v.z <= 0.5f || p.z > line || line - p.z > nearDistance) return;
  // Only a ball heading for the frame is worth watching slowly.
  float t = (line - p.z) / v.z;
  float x = p.x + v.x * t;
  float y = p.y + v.y * t;
  armed_ = false;
  if (std::fabs(x) > 5.0f || y > 3.5f) return;
  Time::timeScale = slowScale;
  slowed_ = true;
  slowedAt_ = Time::unscaledTime;
}

}  // namespace zd
