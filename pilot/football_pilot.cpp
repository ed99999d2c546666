#include "pilot/football_pilot.h"

#include <cmath>
#include <string>

#include "pilot/pilot_random.h"
#include "platform/core/screen.h"
#include "platform/input/scripted_input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

// What a player knows of the game by feel: how hard a flick goes, how far the ball is.
constexpr float kForwardSpeed = 24.67f;  // the ball's pace at the spot
constexpr float kGravity = 9.81f;
constexpr float kUpPerPixelH = 16.32f;  // vertical speed per pixel, times the screen height
constexpr float kSidePerPixelW = 15.04f * 0.8f;  // sideways speed per pixel, times the width
constexpr float kKeeperLineZ = -0.5f;

Object* find(const char* name) {
  Runtime* rt = Runtime::current();
  return rt ? rt->scenes().find(name) : nullptr;
}

Vec2 toScreen(Camera* cam, Vec3 world) {
  Vec3 s = cam->worldToScreenPoint(world);
  return {s.x, s.y};
}

// The ball as seen: its place on screen and its distance give its place in the world.
bool seeBall(Camera* cam, Object* ball, Vec3& world) {
  if (!ball || !ball->activeInHierarchy()) return false;
  Vec3 s = cam->worldToScreenPoint(ball->position());
  if (s.z <= 0) return false;
  world = cam->screenToWorldPoint(s);
  return true;
}

bool keeperLevel() {
  if (UiText* t = Ui::findText("ObjectiveText")) return t->text.find("Stop") != std::string::npos;
  Camera* cam = Camera::main();
  return cam && cam->object().position().z > 0;  // the view from behind the goal
}

}  // namespace

Object* FootballPilot::ball() {
  if (!ball_) ball_ = find("Ball");
  return ball_;
}

Object* FootballPilot::keeper() {
  if (!keeperObj_) keeperObj_ = find("Goalkeeper");
  return keeperObj_;
}

bool FootballPilot::startShown() {
  if (!start_) {
    Object* o = find("StartButton");
    start_ = o ? o->getComponent<UiButton>() : nullptr;
    if (!start_) return Ui::findButton("StartButton") != nullptr;
  }
  return start_->shown();
}

void FootballPilot::act(ScriptedInput& input) {
  ++frame_;
  if (startShown()) {
    if (UiText* t = Ui::findText("ObjectiveText"))
      keeper_ = t->text.find("Stop") != std::string::npos;
    modeKnown_ = true;
    input.release();
    Ui::press("StartButton");
    phase_ = Phase::Aim;
    frame_ = 0;
    return;
  }
  Camera* cam = Camera::main();
  if (!cam) return;
  if (!modeKnown_) {
    keeper_ = keeperLevel();
    modeKnown_ = true;
  }
  Vec3 ball;
  if (!seeBall(cam, this->ball(), ball)) return;
  bool still = (ball - lastBall_).length() < 1e-3f;
  lastBall_ = ball;
  restFrames_ = still ? restFrames_ + 1 : 0;
  if (keeper_) {
    keep(input, cam, ball);
  } else {
    shoot(input, cam, ball);
  }
}

void FootballPilot::shoot(ScriptedInput& input, Camera* cam, Vec3 ball) {
  const float w = static_cast<float>(Screen::width);
  const float h = static_cast<float>(Screen::height);
  switch (phase_) {
    case Phase::Start:
    case Phase::Aim: {
      // A ball at rest on the spot: pick a corner away from the keeper and flick.
      if (restFrames_ < 25 || ball.z > -20) return;
      Object* keeper = this->keeper();
      float keeperX = keeper ? keeper->position().x : 0;
      float side = keeperX > 0.2f    ? -1.0f
                   : keeperX < -0.2f ? 1.0f
                                     : (PilotRandom::value() < 0.5f ? -1.0f : 1.0f);
      float targetX = side * PilotRandom::rangef(2.5f, 3.2f);
      float targetY = PilotRandom::rangef(0.6f, 1.9f);
      // Aim inside the target and bend the ball out to it, so it curls past the keeper.
      float bendX = PilotRandom::rangef(0.6f, 1.6f);
      float aimX = targetX - side * bendX;
      Vec2 end = toScreen(cam, {aimX, targetY, 0});
      float flight = -ball.z / kForwardSpeed;
      float vy = (targetY - ball.y + 0.5f * kGravity * flight * flight) / flight;
      float up = vy * h / kUpPerPixelH;
      touch_ = {end.x, end.y - up};
      if (touch_.y < 4) return;  // a flick this long does not fit on the screen
      // Pixels sideways after the launch; they act for most of the flight.
      bendPixels_ = side * bendX / (0.78f * flight) * w / kSidePerPixelW;
      finger_ = end;
      input.press(touch_);
      phase_ = Phase::Swipe;
      frame_ = 0;
      return;
    }
    case Phase::Swipe:
      input.press(finger_);  // one move from the touch to the aim: the launch
      phase_ = Phase::Steer;
      frame_ = 0;
      return;
    case Phase::Steer: {
      constexpr int kSteerFrames = 10;
      if (frame_ <= kSteerFrames) {
        finger_.x += bendPixels_ / kSteerFrames;
        finger_.x = clampf(finger_.x, 1, w - 2);
        input.press(finger_);
        return;
      }
      input.release();
      phase_ = Phase::Wait;
      frame_ = 0;
      return;
    }
    case Phase::Wait:
      // The next turn puts the ball back on the spot.
      if (ball.z < -20 && restFrames_ > 25 && frame_ > 60) {
        phase_ = Phase::Aim;
        frame_ = 0;
      }
      return;
  }
}

void FootballPilot::keep(ScriptedInput& input, Camera* cam, Vec3 ball) {
  Object* keeper = this->keeper();
  if (!keeper) return;
  Vec3 me = keeper->position();
  Vec3 step = ball - prevBall_;
  Vec3 accel = step - prevStep_;
  prevBall_ = ball;
  prevStep_ = step;
  bool flying = step.z > 0.02f && ball.z < kKeeperLineZ;
  if (!flying) {
    tracked_ = 0;
    dived_ = ball.z > kKeeperLineZ && dived_;
    if (restFrames_ > 10) dived_ = false;
    input.release();
    return;
  }
  ++tracked_;
  // Frames until the ball reaches the keeper's line, and where it will be then.
  float frames = (kKeeperLineZ - ball.z) / step.z;
  Vec3 curve = tracked_ > 3 ? accel : Vec3{};
  Vec3 at = ball + step * frames + curve * (0.5f * frames * frames);
  at.x = clampf(at.x, -3.6f, 3.6f);
  at.y = clampf(at.y, 0.2f, 2.4f);
  Vec2 point = toScreen(cam, {at.x, 1.0f, kKeeperLineZ});
  if (!dived_ && tracked_ > 4 && frames < 14 && (std::fabs(at.x - me.x) > 0.55f || at.y > 1.75f)) {
    // A flick upwards towards the crossing: the keeper dives there.
    Vec2 to = toScreen(cam, {at.x, at.y, kKeeperLineZ});
    if (!diveArmed_) {
      input.press({to.x, to.y - 90});
      diveArmed_ = true;
      return;
    }
    input.press(to);
    dived_ = true;
    diveArmed_ = false;
    return;
  }
  input.press(point);
}

}  // namespace zd
