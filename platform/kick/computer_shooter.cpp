/*
 * Holds the parts of the automatic shot that do not depend on the shooter type: the goal bounds,
 * the swipe gate and the launch velocity.
 */
#include "platform/kick/computer_shooter.h"

#include "platform/kick/goal_detection.h"
#include "platform/kick/keeper_control.h"
#include "platform/scene/object.h"

namespace zd {

GoalFace GoalFace::of(const GoalDetection* goal) {
  GoalFace f;
  if (!goal) return f;
  if (goal->leftPost) f.left = goal->leftPost->position().x;
  if (goal->rightPost) f.right = goal->rightPost->position().x;
  if (goal->bar) f.bar = goal->bar->position().y;
  if (goal->goalLine) f.line = goal->goalLine->position().z;
  return f;
}

bool ComputerShooterControl::swipeLive() const {
  // A scene without a keeper control counts as computer-kept.
  bool keeperByComputer = !keeperControl || keeperControl->computerControlled();
  return keeperByComputer && userShot;
}

Vec3 ComputerShooterControl::launchVelocity(Vec3 localStart, Vec3 localTarget, float forward,
                                            float bend, float gravity) {
  if (forward <= 0) return Vec3{0, 0, forward};
  float t = (localTarget.z - localStart.z) / forward;
  // A target level with or behind the start has no usable flight time, so the ball just goes
  // straight ahead.
  if (t <= 1e-3f) return Vec3{0, 0, forward};
  // x(t) = x0 + vx t + bend t^2 / 2, y(t) = y0 + vy t - g t^2 / 2
  float vx = (localTarget.x - localStart.x - 0.5f * bend * t * t) / t;
  // With t = 1, gravity 10 and a target 1 higher, vy is 1 + 5 = 6.
  float vy = (localTarget.y - localStart.y + 0.5f * gravity * t * t) / t;
  return Vec3{vx, vy, forward};
}

}  // namespace zd
