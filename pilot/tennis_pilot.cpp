#include "pilot/tennis_pilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/tennis/player.h"
#include "pilot/pilot_random.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/scripted_input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

// Seconds a person reads the start popup before tapping it.
constexpr double kReading = 0.7;
// The depth the pilot waits at: near enough to the net that its kicks clear it, far enough
// back that a ball coming down in front of the line has bounced up into reach.
constexpr float kReadyZ = -15.6f;
// The ball reaches a character's hit zone this far in front of its feet.
constexpr float kReach = 0.6f;
// Faster than this between two sightings is a ball put back, not a ball in flight.
constexpr float kTeleportSpeed = 60.0f;
// Seconds from seeing the ball to moving for it.
constexpr double kReaction = 0.25;
// The stretch of flight, in seconds, over which the ball's speed is judged.
constexpr double kMotionSpan = 0.1;
constexpr double kSightingGap = 0.004;
// How far inside the court's lines the pilot keeps.
constexpr float kMargin = 0.5f;
// How far off (standard deviation, metres) a person guesses where a ball at 15 m/s crosses
// their line; the guess gets worse with the square of the pace.
constexpr float kMisjudge = 0.65f;
// The novice: a slower eye, a rougher guess, and keys that are either down or up.
constexpr float kNoviceReactionMin = 0.4f;
constexpr float kNoviceReactionMax = 0.5f;
constexpr float kNoviceMisjudge = 0.5f;
constexpr float kNoviceStand = 0.2f;  // near enough: let go of the key

UiElement* shownElement(const std::string& name) {
  Runtime* rt = Runtime::current();
  Object* o = rt ? rt->scenes().find(name) : nullptr;
  if (!o) return nullptr;
  auto* e = o->getComponent<UiElement>();
  return e && e->shown() ? e : nullptr;
}

}  // namespace

void TennisPilot::lookUp() {
  Runtime* rt = Runtime::current();
  if (!rt) return;
  SceneManager& scenes = rt->scenes();
  // One character per kind is built; the chosen one is on.
  if (!me_ || !me_->object().activeInHierarchy()) me_ = scenes.findComponent<Player>();
  if (lookedUp_) return;
  Object* start = scenes.find("StartButton");
  start_ = start ? start->getComponent<UiButton>() : nullptr;
  ball_ = scenes.find("TennisBall");
  sideL_ = scenes.find("TennisSidelineL");
  sideR_ = scenes.find("TennisSidelineR");
  base_ = scenes.find("TennisBaseline");
  marker_ = scenes.find("TennisLandingMarker");
  Object* stick = scenes.find("JoystickBase");
  stick_ = stick ? stick->getComponent<UiElement>() : nullptr;
  lookedUp_ = start_ && ball_;
}

bool TennisPilot::startShown() {
  return start_ ? start_->shown() : Ui::findButton("StartButton") != nullptr;
}

bool TennisPilot::see(const Camera& cam, const Object& obj, Vec3& world) {
  Vec3 sp = cam.worldToScreenPoint(obj.position());
  if (sp.z <= cam.nearClip || sp.x < 0 || sp.y < 0 || sp.x > Screen::width || sp.y > Screen::height)
    return false;
  world = cam.screenToWorldPoint(sp);
  return true;
}

void TennisPilot::act(ScriptedInput& input) {
  Runtime* rt = Runtime::current();
  if (!rt) return;

  lookUp();
  if (startShown()) {
    if (popupSeen_ < 0) popupSeen_ = Time::unscaledTime;
    if (Time::unscaledTime - popupSeen_ >= kReading) Ui::press("StartButton");
    stop(input);
    return;
  }

  Camera* cam = Camera::main();
  Vec3 mine;
  if (!cam || !me_ || !see(*cam, me_->object(), mine) || Time::timeScale <= 0) {
    stop(input);
    return;
  }
  if (style_ == TennisStyle::Novice) {
    actNovice(input, *cam, mine);
  } else {
    actExpert(input, *cam, mine);
  }
}

void TennisPilot::actExpert(ScriptedInput& input, const Camera& cam, Vec3 mine) {
  Vec3 ball;
  if (!ball_ || !see(cam, *ball_, ball)) {
    stop(input);
    return;
  }
  remember(ball);
  Vec3 pos, vel;
  if (!perceived(pos, vel)) {
    stop(input);
    return;
  }
  judgeFlight(vel);
  goal_ = chooseGoal(mine, pos, vel);
  // A person stays inside the lines they see.
  Vec3 left, right, back;
  if (sideL_ && sideR_ && see(cam, *sideL_, left) && see(cam, *sideR_, right))
    goal_.x = std::clamp(goal_.x, left.x + kMargin, right.x - kMargin);
  if (base_ && see(cam, *base_, back)) goal_.z = std::max(goal_.z, back.z + kMargin);
  steer(input, mine);
}

bool TennisPilot::seeOnFloor(const Camera& cam, Vec3 world, Vec3& floor) {
  Vec3 sp = cam.worldToScreenPoint(world);
  if (sp.z <= cam.nearClip || sp.x < 0 || sp.y < 0 || sp.x > Screen::width || sp.y > Screen::height)
    return false;
  Camera::Ray ray = cam.screenPointToRay(sp);
  if (ray.direction.y > -1e-4f) return false;
  floor = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
  floor.y = 0;
  return true;
}

// The novice looks at the court, not at numbers: the ball's shadow, the landing marker when one
// is shown, and acts on what it saw a reaction time ago.
void TennisPilot::actNovice(ScriptedInput& input, const Camera& cam, Vec3 mine) {
  Glance now;
  now.time = Time::time;
  if (ball_) {
    Vec3 p = ball_->position();
    now.ball = seeOnFloor(cam, {p.x, 0, p.z}, now.ballFloor);
  }
  if (marker_ && marker_->activeInHierarchy()) {
    auto* mesh = marker_->getComponent<MeshRenderer>();
    if (marker_->meshVisible && (!mesh || mesh->enabled()))
      now.marker = seeOnFloor(cam, marker_->position(), now.markerFloor);
  }
  rememberGlance(now);

  Glance g;
  if (!recalled(reaction_, g)) {
    stop(input);
    return;
  }
  Vec3 feet{mine.x, 0, mine.z};
  auto judge = [&] {
    reaction_ = PilotRandom::rangef(kNoviceReactionMin, kNoviceReactionMax);
    const float angle = PilotRandom::rangef(0, 6.2831853f);
    const float off = kNoviceMisjudge * PilotRandom::rangef(0.6f, 1.4f);
    error_ = {std::cos(angle) * off, 0, std::sin(angle) * off};
  };
  // Every new marker (a kick, a bounce) is a new judgement: a fresh delay and a fresh error.
  if (g.marker && (!judged_ || (g.markerFloor - judgedAt_).length() > 1.0f)) {
    judged_ = true;
    judgedAt_ = g.markerFloor;
    judge();
  }
  if (!g.marker) judged_ = false;
  // Without a marker, a new flight is seen when the shadow turns round.
  Glance before;
  if (!g.marker && g.ball && recalled(reaction_ + 0.1, before) && before.ball) {
    const float dz = g.ballFloor.z - before.ballFloor.z;
    const int sz = dz > 0.2f ? 1 : dz < -0.2f ? -1 : 0;
    if (sz != 0 && sz != shadowZ_) judge();
    if (sz != 0) shadowZ_ = sz;
  }

  const float line = Player::kHalfCourtZ;
  if (g.marker) {
    // Stand where the marker says, or as near as the line lets.
    goal_ = g.markerFloor + error_;
  } else if (g.ball && g.ballFloor.z < line) {
    // No marker: follow the ball's shadow on our side, as a newcomer does.
    goal_ = g.ballFloor - Vec3{0, 0, kReach} + error_;
  } else {
    goal_ = {0, 0, kReadyZ};
  }
  goal_.z = std::min(goal_.z, line);
  Vec3 left, right, back;
  if (sideL_ && sideR_ && see(cam, *sideL_, left) && see(cam, *sideR_, right))
    goal_.x = std::clamp(goal_.x, left.x + kMargin, right.x - kMargin);
  if (base_ && see(cam, *base_, back)) goal_.z = std::max(goal_.z, back.z + kMargin);
  walk(input, feet);
}

void TennisPilot::rememberGlance(const Glance& g) {
  const int n = static_cast<int>(glances_.size());
  if (glanceCount_ > 0 &&
      g.time - glances_[static_cast<std::size_t>((glanceNext_ - 1 + n) % n)].time < kSightingGap)
    return;
  glances_[static_cast<std::size_t>(glanceNext_)] = g;
  glanceNext_ = (glanceNext_ + 1) % n;
  glanceCount_ = std::min(glanceCount_ + 1, n);
}

// The newest glance at least `delay` old.
bool TennisPilot::recalled(double delay, Glance& g) const {
  const int n = static_cast<int>(glances_.size());
  for (int i = 1; i <= glanceCount_; ++i) {
    const Glance& s = glances_[static_cast<std::size_t>((glanceNext_ - i + n) % n)];
    if (Time::time - s.time >= delay) {
      g = s;
      return true;
    }
  }
  return false;
}

// Arrow keys: full speed or nothing on each axis.
void TennisPilot::walk(ScriptedInput& input, Vec3 me) {
  if (dragging_) input.release();
  dragging_ = false;
  Vec3 err = goal_ - me;
  auto key = [](float e) { return e > kNoviceStand ? 1.0f : e < -kNoviceStand ? -1.0f : 0.0f; };
  input.setAxes(key(err.x), key(err.z));
}

void TennisPilot::remember(Vec3 ball) {
  // At most one sighting per few milliseconds, so the memory spans a reaction time at any
  // frame rate.
  const int n = static_cast<int>(seen_.size());
  if (seenCount_ > 0 &&
      Time::time - seen_[static_cast<std::size_t>((seenNext_ - 1 + n) % n)].time < kSightingGap)
    return;
  seen_[static_cast<std::size_t>(seenNext_)] = {ball, Time::time};
  seenNext_ = (seenNext_ + 1) % static_cast<int>(seen_.size());
  seenCount_ = std::min(seenCount_ + 1, static_cast<int>(seen_.size()));
}

// The newest sighting at least a reaction time old, and the ball's speed then, judged over a
// short stretch of its path (frames can come faster than the physics steps).
bool TennisPilot::perceived(Vec3& pos, Vec3& velocity) const {
  const int n = static_cast<int>(seen_.size());
  const Sighting* now = nullptr;
  const Sighting* before = nullptr;
  for (int i = 1; i <= seenCount_; ++i) {
    const Sighting& s = seen_[static_cast<std::size_t>((seenNext_ - i + n) % n)];
    if (!now) {
      if (Time::time - s.time >= kReaction) now = &s;
    } else {
      before = &s;
      if (now->time - s.time >= kMotionSpan) break;
    }
  }
  if (!now) return false;
  pos = now->pos;
  velocity = {};
  if (before && now->time - before->time > 1e-6) {
    Vec3 v = (now->pos - before->pos) / static_cast<float>(now->time - before->time);
    if (v.length() < kTeleportSpeed) velocity = v;
  }
  return true;
}

// A new flight gets a fresh guess of where it ends up. A person sees a new flight when the
// ball turns round (a kick, a wall): the direction of travel, not its exact speed.
void TennisPilot::judgeFlight(Vec3 velocity) {
  auto sign = [](float v, float dead) { return v > dead ? 1 : v < -dead ? -1 : 0; };
  const int sz = sign(velocity.z, 2.0f), sx = sign(velocity.x, 1.0f);
  const bool turned = (sz != 0 && sz != flightZ_) || (sx != 0 && flightX_ != 0 && sx != flightX_);
  if (sz != 0) flightZ_ = sz;
  if (sx != 0) flightX_ = sx;
  if (!turned) return;
  // The pilot's own dice: a replay runs without it and must see the game's numbers unchanged.
  std::normal_distribution<float> unit(0, 1);
  misjudge_ = unit(PilotRandom::engine());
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
    // Faster balls are harder to judge.
    const float pace = Vec3{v.x, 0, v.z}.length() / 15.0f;
    float x = ball.x + v.x * std::max(0.0f, t) + misjudge_ * kMisjudge * pace * pace;
    return {x, me.y, z};
  }
  // Going away: back to the middle, where every return is in reach.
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
  // Found once with the rest of the scene; looked for by name while it has not been.
  UiElement* base = stick_ ? (stick_->shown() ? stick_ : nullptr) : shownElement("JoystickBase");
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
  // The finger may have been lifted meanwhile (an ad came up): touch down again.
  if (!input.held()) dragging_ = false;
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
