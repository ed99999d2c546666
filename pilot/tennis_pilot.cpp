#include "pilot/tennis_pilot.h"

#include <algorithm>
#include <cmath>

#include "game/tennis/player.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/scripted_input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

// A person reads the start popup before tapping it.
constexpr int kReadingFrames = 40;
// The depth the pilot waits at: near enough to the net that its kicks clear it, far enough
// back that a ball coming down in front of the line has bounced up into reach.
constexpr float kReadyZ = -15.6f;
// The ball reaches a character's hit zone this far in front of its feet.
constexpr float kReach = 0.6f;
// Faster than this between two frames is a ball put back, not a ball in flight.
constexpr float kTeleportSpeed = 60.0f;

UiElement* shownElement(const std::string& name) {
  Runtime* rt = Runtime::current();
  Object* o = rt ? rt->scenes().find(name) : nullptr;
  if (!o) return nullptr;
  auto* e = o->getComponent<UiElement>();
  return e && e->shown() ? e : nullptr;
}

}  // namespace

bool TennisPilot::see(const Camera& cam, const Object& obj, Vec3& world) {
  Vec3 sp = cam.worldToScreenPoint(obj.position());
  if (sp.z <= cam.nearClip || sp.x < 0 || sp.y < 0 || sp.x > Screen::width || sp.y > Screen::height)
    return false;
  world = cam.screenToWorldPoint(sp);
  return true;
}

void TennisPilot::act(ScriptedInput& input) {
  ++frames_;
  Runtime* rt = Runtime::current();
  if (!rt) return;

  if (Ui::findButton("StartButton")) {
    if (popupSeen_ < 0) popupSeen_ = frames_;
    if (frames_ - popupSeen_ >= kReadingFrames) Ui::press("StartButton");
    stop(input);
    return;
  }

  Camera* cam = Camera::main();
  Object* ballObj = rt->scenes().find("TennisBall");
  Player* me = rt->scenes().findComponent<Player>();
  Vec3 ball, mine;
  if (!cam || !ballObj || !me || !see(*cam, *ballObj, ball) || !see(*cam, me->object(), mine)) {
    haveBall_ = false;
    stop(input);
    return;
  }

  // The ball's speed from two sightings, one frame apart.
  if (haveBall_ && Time::deltaTime > 0) {
    Vec3 v = (ball - lastBall_) / Time::deltaTime;
    if (v.length() < kTeleportSpeed) ballVelocity_ = v;
    else ballVelocity_ = {};
  } else if (!haveBall_) {
    ballVelocity_ = {};
  }
  lastBall_ = ball;
  haveBall_ = true;

  if (Time::timeScale <= 0) {
    stop(input);
    return;
  }
  goal_ = chooseGoal(mine, ball, ballVelocity_);
  steer(input, mine);
}

Vec3 TennisPilot::chooseGoal(Vec3 me, Vec3 ball, Vec3 v) const {
  const float line = Player::kHalfCourtZ;
  Vec3 ready{0, me.y, kReadyZ};
  // A ball lying still on our side: walk into it (that is the serve).
  if (ball.z < line && v.length() < 1.5f) return {ball.x, me.y, ball.z - kReach};
  // Coming our way: be where it crosses our line.
  if (v.z < -2) {
    float z = std::min(kReadyZ, ball.z - kReach);
    float t = (z + kReach - ball.z) / v.z;
    float x = ball.x + v.x * std::max(0.0f, t);
    return {x, me.y, z};
  }
  // Going away: drift back to the middle, a little towards the ball.
  ready.x = ball.x * 0.35f;
  return ready;
}

void TennisPilot::steer(ScriptedInput& input, Vec3 me) {
  Vec3 err = goal_ - me;
  err.y = 0;
  // Full speed when far, easing in over the last half metre.
  float dx = std::clamp(err.x / 0.5f, -1.0f, 1.0f);
  float dz = std::clamp(err.z / 0.5f, -1.0f, 1.0f);
  float len = std::sqrt(dx * dx + dz * dz);
  if (len > 1) {
    dx /= len;
    dz /= len;
  }
  if (std::fabs(err.x) < 0.05f) dx = 0;
  if (std::fabs(err.z) < 0.05f) dz = 0;

  // The on-screen stick when it is shown (it is the faster way), the keys otherwise.
  UiElement* base = shownElement("JoystickBase");
  if (!base) {
    dragging_ = false;
    input.release();
    input.setAxes(dx, dz);
    return;
  }
  input.setAxes(0, 0);
  PixelRect r = base->screenRect();
  Vec2 rest{r.x + r.w * 0.5f, static_cast<float>(Screen::height) - (r.y + r.h * 0.5f)};
  float radius = std::min(r.w, r.h) * 0.5f;
  if (!dragging_) {
    input.press(rest);  // touch down on the stick first, then drag
    dragging_ = true;
    return;
  }
  input.pointerTo(rest + Vec2{dx, dz} * radius);
}

void TennisPilot::stop(ScriptedInput& input) {
  input.setAxes(0, 0);
  if (dragging_) input.release();
  dragging_ = false;
}

}  // namespace zd
