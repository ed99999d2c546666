/*
 * Watches the ball from the shot event until it can call a goal or a miss, then raises
 * EventFinishShot once for that watch. Contacts with the frame are noted in between and change how
 * a goal is shown and which area is reported. Each update tests for a goal first; otherwise three
 * clocks gather time beyond the line, without advance, or out wide, and the first to pass
 * missAfter ends the shot as a miss.
 */
#include "platform/kick/goal_detection.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/kick/goal_success_mark.h"
#include "platform/kick/shooter_base.h"
#include "platform/physics/physics.h"
#include "platform/scene/object.h"

namespace zd {

namespace {

float markX(const Object* o, float fallback) { return o ? o->position().x : fallback; }
float markY(const Object* o, float fallback) { return o ? o->position().y : fallback; }
float markZ(const Object* o, float fallback) { return o ? o->position().z : fallback; }

}  // namespace

void GoalDetection::awake() {
  shared = this;
  // Listening from creation: the first shot may come before the scene's first update.
  shotSub_.bind(ShooterBase::EventShoot, [this] { startWatching(); });
  contactSub_.bind(ShooterBase::EventOnCollisionEnter,
                   [this](const Contact& c) { noteContact(c.other); });
}

void GoalDetection::start() {}

GoalDetection::~GoalDetection() {
  if (shared == this) shared = nullptr;
}

void GoalDetection::startWatching() {
  watching_ = true;
  postTouched_ = false;
  beyondLineOutside_ = notAdvancing_ = offSide_ = 0;
  lastZ_ = ball ? ball->object().position().z : 0;
}

// Drops the watch silently: no result is raised for a shot abandoned this way.
void GoalDetection::reset() {
  watching_ = false;
  postTouched_ = false;
  beyondLineOutside_ = notAdvancing_ = offSide_ = 0;
}

void GoalDetection::noteContact(Object* other) {
  // Only the first touch of a shot is kept, since its point is where the mark will be shown.
  if (!watching_ || !other || postTouched_) return;
  if (std::find(frameParts.begin(), frameParts.end(), other) == frameParts.end()) return;
  postTouched_ = true;
  postTouchPoint_ = ball ? ball->object().position() : other->position();
}

bool GoalDetection::insideGoal(Vec3 p) const {
  float line = markZ(goalLine, 0);
  // Without a net marker the goal is taken as 2 units deep.
  float back = markZ(netBack, line + 2);
  float left = markX(leftPost, -3.66f);
  float right = markX(rightPost, 3.66f);
  float top = markY(bar, 2.44f);
  return p.z >= line && p.z <= back && p.x > left && p.x < right && p.y > 0 && p.y < top;
}

int GoalDetection::areaOf(Vec3 p) const {
  float left = markX(leftPost, -3.66f);
  float right = markX(rightPost, 3.66f);
  float top = markY(bar, 2.44f);
  // Scales the position to the goal mouth: 0 at the left post, 1 at the right. Posts that do not
  // span a width read as the middle.
  float u = right > left ? (p.x - left) / (right - left) : 0.5f;
  float v = top > 0 ? p.y / top : 0;
  bool high = v > topZone;
  bool leftSide = u < sideZone;
  bool rightSide = u > 1 - sideZone;
  bool leftCorner = u < cornerZone && high;
  bool rightCorner = u > 1 - cornerZone && high;
  // The zones are tested in this order; the corners sit inside the sides' upper part.
  if (high && !leftSide && !rightSide) return kAreaTop;
  // A high ball in the side zone but not in the corner zone still counts as the side.
  if (leftSide && !leftCorner) return kAreaLeft;
  if (rightSide && !rightCorner) return kAreaRight;
  if (leftCorner) return kAreaLeftCorner;
  if (rightCorner) return kAreaRightCorner;
  return kAreaCentre;
}

void GoalDetection::update() {
  if (!watching_ || !ball) return;
  float dt = Time::deltaTime;
  // A frame without game time judges nothing, so a pause cannot end the shot.
  if (dt <= 0) return;
  Vec3 p = ball->object().position();
  Vec3 v = ball->velocity();
  float line = markZ(goalLine, 0);

  if (insideGoal(p)) {
    if (!postTouched_) {
      if (onGoal) onGoal();
      int area = areaOf(p);
      if (successMark) successMark->show(area);
      finish(true, area);
    } else {
      // In off the frame: still a goal for the game's booking rule, shown where it touched.
      if (onGoal) onGoal();
      if (successMark) successMark->showAt(postTouchPoint_);
      finish(true, kAreaLeftCorner);
    }
    return;
  }

  if (p.z >= line) {
    // This clock adds up over the whole shot; the other two restart when their condition breaks.
    beyondLineOutside_ += dt;
    if (beyondLineOutside_ > missAfter) return finish(false, kAreaNone);
  }

  // The small tolerance makes a ball resting or creeping by rounding count as not advancing.
  if (p.z <= lastZ_ + 1e-4f) {
    notAdvancing_ += dt;
    if (notAdvancing_ > missAfter) return finish(false, kAreaNone);
  } else {
    notAdvancing_ = 0;
  }
  lastZ_ = p.z;

  float speed = v.length();
  float ax = std::fabs(p.x);
  // The slower the ball, the nearer the middle it counts as wide: at x = 5 a speed of 1 qualifies,
  // a speed of 8 does not.
  bool wide = ax > 10 || (speed < 2 && ax > 4) || (speed < 0.3f && p.x != 0);
  bool outwards = p.x * v.x > 0;
  // A moving ball must also be heading away from the middle, so one curling back in is left to
  // play on.
  if (wide && (outwards || speed < 0.3f)) {
    offSide_ += dt;
    if (offSide_ > missAfter) return finish(false, kAreaNone);
  } else {
    offSide_ = 0;
  }
}

void GoalDetection::finish(bool isGoal, int area) {
  // Cleared before the event, so a listener that starts a new watch from inside it is not undone.
  watching_ = false;
  EventFinishShot.raise(isGoal, area);
}

}  // namespace zd
