/*
 * Runs the ball through one turn at a time. reset places it, aims its parent frame at the world
 * origin and derives the forward speed from the distance; an upward swipe or launchWith then
 * launches it, and update holds that speed while the flight is driven. _isShoot means launched,
 * _isShooting means swipes and flight are still processed, and _canControlBall lets the finger
 * bend the ball. A finished shot or a contact with certain tags ends the driven flight, and the
 * next reset opens all of it again.
 */
#include "game/football/shoot.h"

#include <cmath>
#include <cstdio>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/kick/camera_manager.h"
#include "platform/kick/goal_detection.h"
#include "platform/kick/goalkeeper.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace zd {

namespace {

// A float with the seven digits it holds ("1920", "0.0085", "-24").
std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

// Directions between the shot frame and the world (rotation only, no scale).
Vec3 toFrame(const Object* frame, Vec3 world) {
  return frame ? frame->rotation().inverse() * world : world;
}
Vec3 fromFrame(const Object* frame, Vec3 local) {
  return frame ? frame->rotation() * local : local;
}

}  // namespace

std::string orientationName(ScreenOrientation o) {
  return o == ScreenOrientation::Portrait ? "Portrait" : "LandscapeLeft";
}

static ScreenOrientation currentOrientation() {
  return Screen::portrait() ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Shoot::awake() {
  share = this;
  _cachedTrans = &object();
  _isShooting = true;
  _ballParent = object().parent();
  _distanceMinX = -15;
  _distanceMaxX = 15;
  // Replaces the header's 35, so the speed computed in reset reaches _speedMax at a distance of
  // 30.
  _distanceMaxZ = 30;
}

void Shoot::start() {
  if (CameraManager::shared && CameraManager::shared->mainCamera)
    _mainCam = CameraManager::shared->mainCamera;
  // Fine physics for a fast, small ball; global for the rest of the run.
  Time::maximumDeltaTime = 0.2f;
  Time::fixedDeltaTime = 0.008f;
  orientation = currentOrientation();
  // The swipe factors and the control limit are set before the first reset, which announces the
  // new turn to its listeners.
  calculateFactors();
  EventChangeBallLimit.raise(_ballControlLimit);
  reset();
  if (CameraManager::shared) CameraManager::shared->reset();
  if (Goalkeeper::shared) Goalkeeper::shared->reset();
  finishSub_.bind(GoalDetection::EventFinishShot,
                  [this](bool isGoal, int area) { goalEvent(isGoal, area); });
}

Shoot::~Shoot() {
  // A newer shooter may have taken share in its awake; destroying the older one must not clear it.
  if (share == this) share = nullptr;
}

void Shoot::goalEvent(bool, int) {
  _isShooting = false;
  _canControlBall = false;
}

// Scales the swipe constants to the screen, so a swipe over the same fraction of it has the same
// effect at any resolution. At a height of 1920, minDistance is 200 pixels and factorUp is 16.32 /
// 1920 = 0.0085, so a swipe of half the height gives 960 * 0.0085 = 8.16 of lift.
void Shoot::calculateFactors() {
  float h = static_cast<float>(Screen::height);
  float w = static_cast<float>(Screen::width);
  screenHeight = h;
  screenWidth = w;
  minDistance = h * 100 / 960;
  factorUp = factorUpConstant / h;
  factorDown = factorDownConstant / h;
  factorLeftRight = factorLeftRightConstant / w;
  if (!Log::enabled()) return;  // nothing would read the line: skip building it
  debugLog("Orientation : " + orientationName(orientation) + "\t Screen height = " + num(h) +
           "\t Screen width = " + num(w) + "\t factorUp = " + num(factorUp) +
           "\t factorDown = " + num(factorDown) + "\t factorLeftRight = " + num(factorLeftRight) +
           "\t minDistance = " + num(minDistance));
}

void Shoot::lateUpdate() {
  if (screenHeight != static_cast<float>(Screen::height)) {
    orientation = currentOrientation();
    calculateFactors();
    if (CameraManager::shared) CameraManager::shared->reset();
  }
}

void Shoot::update() {
  if (!_isShooting) return;
  if (_enableTouch && !_isInTutorial) {
    Vec3 pos = Input::mousePosition();
    if (Input::getMouseButtonDown()) {
      mouseBegin(pos);
    } else if (Input::getMouseButton()) {
      mouseMove(pos);
    } else if (Input::getMouseButtonUp()) {
      mouseEnd();
    }
  }
  // Physics may change the sideways and vertical parts of the velocity, but the part along the
  // frame's z axis is put back to _zVelocity every frame. This stops once _isShooting is cleared,
  // so the ball can then rebound or slow down.
  if (_isShoot && _ball) {
    Vec3 dir = toFrame(_ballParent, _ball->velocity());
    dir.z = _zVelocity;
    _ball->setVelocity(fromFrame(_ballParent, dir));
    if (Shootterr) Shootterr->setBool("go", true);
    startTask(st());
  }
}

void Shoot::mouseBegin(Vec3 pos) {
  _prePos = pos;
  _curPos = pos;
  beginPos = pos;
}

void Shoot::mouseEnd() {
  // Lifting the finger after the launch ends the bending for this turn. Before the launch the
  // control stays on, so a swipe that was too short can be tried again.
  if (_isShoot) _canControlBall = false;
}

// Before the launch this measures the whole swipe from beginPos; afterwards it applies just the
// step since the previous position.
void Shoot::mouseMove(Vec3 pos) {
  if (pos == _curPos) return;
  _prePos = _curPos;
  _curPos = pos;
  Vec3 swipe = pos - beginPos;

  if (!_isShoot) {
    if (!(swipe.y > 0)) return;
    if (swipe.length() < minDistance) return;
    if (!_mainCam || !_ball) return;
    Camera::Ray ray = _mainCam->screenPointToRay(_curPos);
    if (!Physics::raycast(ray.origin, ray.direction, _hit, 100)) return;
    // A ray that meets the ball itself gives no target; the turn stays open and the next movement
    // tries again.
    if (!_hit.object || _hit.object->tag == "Ball") return;

    _isShoot = true;
    Vec3 p = _hit.point;
    // The ground point under the finger, seen from the ball, gives the direction. tan(90 - theta)
    // equals x / z: for d.x = 0.6 and d.z = 0.8, theta is 53.13 degrees and k is 0.75, so a
    // forward speed of 24 gets a sideways speed of 18.
    Vec3 d = object().worldMatrix().inverse().transformPoint(Vec3{p.x, 0, p.z}).normalized();
    float theta = std::atan2(d.z, d.x);
    float k = std::tan((theta * -57.29578f + 90) * 0.017453292f);
    Vec3 local{_zVelocity * k, swipe.y * factorUp, _zVelocity};
    _ball->setVelocity(fromFrame(_ballParent, local));
    _ball->setAngularVelocity(Vec3{0, _zVelocity * k, 0});
    EventShoot.raise();
    return;
  }

  if (!_canControlBall) return;
  // Once the ball reaches the control line at z = -_ballControlLimit, bending stays off until the
  // next reset.
  if (!(_cachedTrans->position().z < -_ballControlLimit)) {
    _canControlBall = false;
    return;
  }
  Vec3 step = _curPos - _prePos;
  Vec3 v = toFrame(_ballParent, _ball->velocity());
  // Upward and downward steps have separate factors; with the default constants an upward step
  // weighs nearly three times as much (16.32 against 5.76).
  v.y += step.y * (step.y > 0 ? factorUp : factorDown);
  v.x += step.x * factorLeftRight * factorLeftRightMultiply;
  _ball->setVelocity(fromFrame(_ballParent, v));
  Vec3 spin = _ball->angularVelocity();
  spin.y += step.x * factorLeftRight;
  _ball->setAngularVelocity(spin);
}

// Launches without a swipe. The velocity is in world space, but update still replaces its forward
// part with _zVelocity. Setting _isShoot keeps a swipe from launching again, and clearing
// _canControlBall keeps the finger from bending this shot.
void Shoot::launchWith(Vec3 worldVelocity, Vec3 spin) {
  if (!_ball) return;
  _isShoot = true;
  _canControlBall = false;
  _ball->setVelocity(worldVelocity);
  _ball->setAngularVelocity(spin);
  EventShoot.raise();
}

void Shoot::fixedUpdate() {
  if (!_ball) return;
  ballVelocity = _ball->velocity();
  if (_ballShadow) {
    Vec3 p = object().position();
    _ballShadow->setPosition(Vec3{p.x, 0.015f, p.z});
  }
}

void Shoot::onContactBegan(const Contact& contact) {
  if (contact.other) {
    const std::string& tag = contact.other->tag;
    // These tags end the driven flight; any other contact, such as a bounce on untagged ground,
    // leaves the forward speed held.
    if (tag == "Player" || tag == "Obstacle" || tag == "Net" || tag == "Wall") {
      _isShooting = false;
      if (tag == "Net" && _ball) _ball->setVelocity(_ball->velocity() / 3);
    }
  }
  EventOnCollisionEnter.raise(contact);
}

void Shoot::reset() { reset(0, -24); }

void Shoot::reset(float x, float z) {
  if (Log::enabled())
    debugLog("<color=#c3ff55>Reset Ball Pos, x = " + num(x) + ", z = " + num(z) + "</color>");
  // The trail is emptied before the ball moves, or the jump to the new spot would be drawn as a
  // streak; enableEffectLater restores its length after 0.1 s.
  if (_effect) {
    _effect->time = 0;
    _effect->clear();
  }
  startTask(enableEffectLater());

  _ballPostitionX = x;
  EventChangeBallX.raise(x);
  _ballPostitionZ = z;
  EventChangeBallZ.raise(z);

  _canControlBall = true;
  _isShoot = false;
  _isShooting = true;

  if (_ball) {
    _ball->setVelocity(Vec3::zero());
    _ball->setAngularVelocity(Vec3::zero());
  }
  object().setLocalEulerAngles(Vec3::zero());

  // Turns the frame so that its z axis points from the ball's spot to the origin. For x = 0, z =
  // -24 the yaw is -90 + 90 = 0; for x = 10, z = -10 it is -135 + 90 = -45 degrees.
  Vec3 n = (-Vec3{x, 0, z}).normalized();
  if (_ballParent)
    _ballParent->setLocalEulerAngles(Vec3{0, std::atan2(n.z, n.x) * -57.29578f + 90, 0});

  // Set in world space after the parent has turned, because turning the parent later would carry
  // the ball along. The local depth read below also depends on the new frame.
  object().setPosition(Vec3{x, 0.16f, z});

  if (_ballTarget) {
    Vec3 t = _ballTarget->position();
    _ballTarget->setPosition(Vec3{0, t.y, t.z});
  }

  float localZ = std::fabs(object().localPosition().z);
  // With the default minimums and the maximum of 30, a local depth of 24 gives t = 7.5 / 13.5 =
  // 0.56 and a speed of about 24.7. Nearer or farther spots are held to _speedMin and _speedMax.
  float t = clampf((localZ - _distanceMinZ) / (_distanceMaxZ - _distanceMinZ), 0, 1);
  _zVelocity = _speedMin + (_speedMax - _speedMin) * t;
  EventChangeSpeedZ.raise(_zVelocity);

  // Raised last, so listeners find the ball placed and the speed already set.
  EventDidPrepareNewTurn.raise();
}

void Shoot::enableTouch() { _enableTouch = true; }

void Shoot::disableTouch() { startTask(_disableTouch()); }

Task Shoot::_disableTouch() {
  // Touch stays on for the rest of this frame; an enableTouch made before the frame ends is
  // therefore undone.
  co_await endOfFrame();
  _enableTouch = false;
}

void Shoot::enableEffect() {
  if (_effect) _effect->time = 1;
}

Task Shoot::enableEffectLater() {
  co_await wait(0.1);
  enableEffect();
}

Task Shoot::st() {
  co_await wait(2);
  if (Shootterr) Shootterr->setBool("go", false);
}

void Shoot::resetStatics() {
  share = nullptr;
  resetEvents();
}

}  // namespace zd
