#pragma once
// Template body of ComputerShooter; included by computer_shooter.h only.
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/scene/object.h"

namespace zd {

// The aim box of the goal face in world axes: x from left to right, y from low to high, z of
// the line. Reads the goal detection's markers when there are any.
struct GoalFace {
  float left = -3.66f, right = 3.66f, bar = 2.44f, line = 0;
  static GoalFace of(const GoalDetection* goal);
};

template <class ShootT>
void ComputerShooter<ShootT>::shoot() {
  Rigidbody* body = this->ballBody();
  Object* frame = this->shotFrame();
  if (!body || !frame || this->launched() || !this->flightDriven()) return;

  GoalFace face = GoalFace::of(goal);
  Vec3 target{Random::rangef(face.left + sideMargin, face.right - sideMargin),
              Random::rangef(lowest, face.bar - barMargin), face.line};
  float forward = this->forwardSpeed() * (1 + Random::rangef(-speedJitter, speedJitter));
  float bend = Random::rangef(-maxBend, maxBend);

  Quat toWorld = frame->rotation();
  Quat toLocal = toWorld.inverse();
  Vec3 origin = frame->position();
  Vec3 localStart = toLocal * (this->object().position() - origin);
  Vec3 localTarget = toLocal * (target - origin);
  // The bend pulls the ball sideways in the shot frame; aim so that it ends on the target.
  Vec3 v = launchVelocity(localStart, localTarget, forward, bend, -Physics::gravity.y);

  path_.target = target;
  path_.bend = bend;
  path_.forward = forward;
  path_.flightTime = forward > 0 ? (localTarget.z - localStart.z) / forward : 0;
  flightClock_ = 0;
  computerShot = true;
  // A left-curling ball spins about +y in the world: the spin is for the eye only.
  this->launchWith(toWorld * v, Vec3{0, bend * 0.6f, 0});
}

template <class ShootT>
void ComputerShooter<ShootT>::bendStep() {
  if (!computerShot || !this->launched() || !this->flightDriven()) return;
  Rigidbody* body = this->ballBody();
  Object* frame = this->shotFrame();
  if (!body || !frame) return;
  flightClock_ += Time::fixedDeltaTime;
  Quat toWorld = frame->rotation();
  Vec3 v = toWorld.inverse() * body->velocity();
  // The bend acts until the ball reaches the line; the forward speed is held like the swipe's
  // until the flight ends, so a ball off the post still goes on to the goal.
  if (flightClock_ <= path_.flightTime) v.x += path_.bend * Time::fixedDeltaTime;
  v.z = path_.forward;
  body->setVelocity(toWorld * v);
}

}  // namespace zd
