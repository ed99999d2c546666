/*
 * Takes the keeper through one shot. The shot event draws a reading error and starts a task that
 * waits out the reaction time, predicts where the ball will cross the keeper's z and calls for a
 * dive; a dive asked for by the user enters at that same call. The dive's shape is fixed at
 * take-off and played back by fixedUpdate, and the keeper counts as diving until reset, which also
 * makes a pending read give up.
 */
#include "platform/kick/goalkeeper.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/kick/keeper_control.h"
#include "platform/kick/shooter_base.h"
#include "platform/physics/physics.h"
#include "platform/scene/object.h"

namespace zd {

namespace {

// The keeper faces the shooter: its forward is world -z.
Quat facingShooter(float rollDegrees) {
  // The roll tilts the up axis towards -x and the half turn then flips that, so a positive roll
  // leans the keeper towards world +x.
  return Quat::euler(0, 180, 0) * Quat::euler(0, 0, rollDegrees);
}

}  // namespace

void GoalkeeperLevel::set(int level) { level_ = std::clamp(level, kMin, kMax); }

KeeperSkill KeeperSkill::forLevel(int level) {
  // Level 0 takes the first number of each pair and level 9 the second; level 3 gives t = 1/3, so
  // a reaction of 0.54 s.
  float t = static_cast<float>(std::clamp(level, GoalkeeperLevel::kMin, GoalkeeperLevel::kMax)) /
            GoalkeeperLevel::kMax;
  return KeeperSkill{
      lerpf(0.65f, 0.32f, t),  // reaction
      lerpf(2.40f, 0.38f, t),  // aimError
      lerpf(0.30f, 1.25f, t),  // push
      lerpf(0.60f, 0.24f, t),  // diveTime
      lerpf(0.10f, 0.55f, t),  // jump
  };
}

void GoalkeeperPanel::LevelControl::setValue(int v) {
  value = v;
  GoalkeeperLevel::set(v);
}

void Goalkeeper::awake() {
  shared = this;
  shotSub_.bind(ShooterBase::EventShoot, [this] { onShot(); });
}

void Goalkeeper::start() {}

Goalkeeper::~Goalkeeper() {
  if (shared == this) shared = nullptr;
}

void Goalkeeper::reset() {
  ++generation_;
  diving_ = false;
  diveClock_ = 0;
  Object& me = object();
  Vec3 p = me.position();
  p.y = standY;
  me.setRotation(facingShooter(0));
  if (!(skipAutoPlacement && skipAutoPlacement()) && ball) {
    // Stand on the line from the ball to the goal's centre, inside the posts.
    Vec3 b = ball->object().position();
    float line = goalLine ? goalLine->position().z : 0;
    // Similar triangles, with the goal's centre at x = 0: for a ball at x 4, z -20, a line at 0
    // and a keeper at z -1, share is 1/20 and x is 0.2.
    float share = std::fabs(line - b.z) > 1e-3f ? (line - p.z) / (line - b.z) : 0;
    float x = b.x * clampf(share, 0, 1);
    float left = leftPost ? leftPost->position().x + 0.6f : -3.0f;
    float right = rightPost ? rightPost->position().x - 0.6f : 3.0f;
    p.x = clampf(x, left, right);
    // Without this the control's next update would glide the keeper back to its old tracked x.
    if (control) control->setTrackedX(p.x);
  }
  me.setPosition(p);
  if (animator) animator->play("idle");
}

void Goalkeeper::onShot() {
  if (control && !control->computerControlled()) return;
  if (diving_) return;
  KeeperSkill skill = KeeperSkill::forLevel(GoalkeeperLevel::get());
  // Drawn once per shot, so repeated calls of readCrossing share the same error.
  errorX_ = Random::rangef(-skill.aimError, skill.aimError);
  errorY_ = Random::rangef(-skill.aimError, skill.aimError) * 0.5f;
  startTask(readShot(++generation_));
}

Vec3 Goalkeeper::readCrossing() const {
  if (!ball) return object().position();
  Vec3 p = ball->object().position();
  Vec3 v = ball->velocity();
  float kz = object().position().z;
  // A ball not moving towards the goal is read where it is, without error.
  if (v.z <= 0.1f) return p;
  float t = std::max(0.0f, (kz - p.z) / v.z);
  float g = -Physics::gravity.y;
  return Vec3{p.x + v.x * t + errorX_, std::max(0.0f, p.y + v.y * t - 0.5f * g * t * t + errorY_),
              kz};
}

Task Goalkeeper::readShot(unsigned generation) {
  KeeperSkill skill = KeeperSkill::forLevel(GoalkeeperLevel::get());
  co_await wait(skill.reaction);
  // A reset or a newer shot has raised generation_ during the wait, or a dive has already begun.
  if (generation != generation_ || diving_) co_return;
  Vec3 c = readCrossing();
  Vec3 me = object().position();
  float side = c.x - me.x;
  // A ball at the body needs no dive.
  if (std::fabs(side) < 0.45f && c.y < 1.7f) co_return;
  // dive adds handHeight back, so the height it aims for is c.y.
  dive(side, c.y - handHeight);
}

void Goalkeeper::dive(float side, float lift) {
  if (diving_) return;
  bool byUser = control && !control->computerControlled();
  KeeperSkill skill = KeeperSkill::forLevel(byUser ? userDiveLevel : GoalkeeperLevel::get());
  diving_ = true;
  diveClock_ = 0;
  diveFrom_ = object().position();
  diveTime_ = skill.diveTime;
  float height = handHeight + lift;
  // The feet push off sideways and up; the body leans from them towards the point.
  shift_ = clampf(side * 0.5f, -skill.push, skill.push);
  hop_ = clampf(height - 1.5f, 0, skill.jump);
  float dx = side - shift_;
  float dy = std::max(0.1f, height - hop_);
  // For side 2 and height 1.8 at level 9, shift_ is 1, hop_ 0.3, dx 1 and dy 1.5, a lean of about
  // 34 degrees.
  roll_ = clampf(std::atan2(dx, dy) * kRad2Deg, -85, 85);
  // Stay stretched until the ball has had time to arrive.
  holdFor_ = diveTime_ + 0.35f;
  if (ball) {
    Vec3 b = ball->object().position();
    Vec3 v = ball->velocity();
    // A ball 11 units away at 20 units/s arrives after 0.55 s, so the stretch is held for at least
    // 0.8 s.
    if (v.z > 0.1f) holdFor_ = std::max(holdFor_, (diveFrom_.z - b.z) / v.z + 0.25f);
  }
  if (animator) animator->play(side >= 0 ? "dive_left" : "dive_right");
}

void Goalkeeper::fixedUpdate() {
  if (!diving_) return;
  diveClock_ += Time::fixedDeltaTime;
  float f = std::min(1.0f, diveClock_ / std::max(0.05f, diveTime_));
  // Fast at take-off and slowing towards the stretch: half the time covers three quarters of the
  // way.
  float eased = 1 - (1 - f) * (1 - f);
  Vec3 p = diveFrom_ + Vec3{shift_ * eased, hop_ * std::sin(eased * kPi * 0.5f), 0};
  float roll = roll_ * eased;
  // After the stretch the keeper comes down on the grass.
  float after = diveClock_ - holdFor_;
  if (after > 0) {
    float k = std::min(1.0f, after / 0.4f);
    p.y = lerpf(p.y, standY, k);
    float down = roll_ >= 0 ? 90.0f : -90.0f;
    // A lean of 20 degrees or less keeps its roll, so the keeper lands upright instead of falling
    // over.
    if (std::fabs(roll_) > 20) roll = lerpf(roll, down, k);
  }
  Object& me = object();
  me.setPosition(p);
  me.setRotation(facingShooter(roll));
}

}  // namespace zd
