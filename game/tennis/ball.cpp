/*
 * Referees the rally from contacts: the tag of the touched object picks the score call on _gM and
 * starts a delayed ResetBall task, which ends in putBack at the point servePoint chooses. The wall
 * branches also read MatchSignals::Hitter, which Player and Bot set at each kick. Both of them
 * ignore the ball while isGoingToReset is true. A ball that touches nothing decisive is caught by
 * the still timer in fixedUpdate.
 */
#include "game/tennis/ball.h"

#include "game/signals/match_signals.h"
#include "game/tennis/player.h"
#include "game/tennis/rally_scorer.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace zd {

namespace {

// The rules colour the first material of the touched wall. A wall without one is left as is.
void paint(Object& obj, Color c) {
  if (auto* mesh = obj.getComponent<MeshRenderer>(); mesh && mesh->material)
    mesh->material->color = c;
}

}  // namespace

void Ball::start() { initialPos = object().position(); }

// Only an unbroken spell of stillness counts: one step faster than kDeadSpeed, a kinematic body or
// a pending reset puts the timer back to zero.
void Ball::fixedUpdate() {
  Rigidbody* rb = body();
  if (!rb || rb->isKinematic || isGoingToReset || rb->velocity().length() > kDeadSpeed) {
    stillFor_ = 0;
    return;
  }
  stillFor_ += Time::deltaTime;
  if (stillFor_ < kDeadSeconds) return;
  stillFor_ = 0;
  debugLog("Dead ball");
  putBack();
}

void Ball::onContactBegan(const Contact& contact) {
  if (contact.other) contactRules(*contact.other);
}

void Ball::contactRules(Object& touched) {
  const std::string& tag = touched.tag;
  if (tag == "Wall") {
    touched.meshVisible = true;
    debugLog("Touched the wall");
    if (_gM) _gM->IncrementScoreSame();
    startTask(ResetBall(&touched));
  } else if (tag == "PlayerWall") {
    // Both tests read Hitter as it is now; the first booking empties it.
    if (MatchSignals::Hitter == "Player") {
      if (_gM) _gM->IncrementScoreOpposite();
      paint(touched, Color::red());
    }
    if (MatchSignals::Hitter == "Bot") {
      if (_gM) _gM->IncrementScoreSame();
      paint(touched, Color::red());
      if (_gM) _gM->PlayWrongSound();
    }
    guardStep(touched);
    startTask(ResetBall(&touched));
  } else if (tag == "OpponentWall") {
    if (MatchSignals::Hitter == "Bot") {
      if (_gM) _gM->IncrementScoreOpposite();
      paint(touched, Color::green());
    }
    if (MatchSignals::Hitter == "Player") {
      if (_gM) _gM->IncrementScoreSame();
      paint(touched, Color::green());
      if (_gM) _gM->PlayRightSound();
    }
    guardStep(touched);
    startTask(ResetBall(&touched));
  } else if (tag == "oppside" || tag == "playerside") {
    debugLog("Touched the net");
    guardStep(touched);
    if (_gM) _gM->IncrementScoreOpposite();
    startTask(ResetBall(&touched));
  }

  if (tag == "court") {
    if (auto* src = source(); src && BallHitGround) src->playOneShot(BallHitGround);
  }
}

// The first contact raises the guard and shows its object; later ones return early, so they
// neither show another object nor touch the flag. The reset task lowers it again.
void Ball::guardStep(Object& touched) {
  if (isGoingToReset) return;
  isGoingToReset = true;
  touched.meshVisible = true;
}

Task Ball::ResetBall(Object* obj) {
  co_await wait(0.5);
  // The touched object may have been destroyed during the wait.
  if (obj && !obj->destroyed()) obj->meshVisible = false;
  co_await wait(0.5);
  // Kicks are allowed again before the ball moves, because the serve point lies in a hit zone and
  // a kick there would be refused while the flag is set.
  isGoingToReset = false;
  putBack();
}

void Ball::ResetBall() { putBack(); }

void Ball::putBack() {
  // Only the linear velocity goes: the spin the ball had stays with it.
  if (auto* rb = body()) rb->setVelocity(Vec3::zero());
  object().setPosition(servePoint());
}

// The zone's centre is turned with the character, then added to its position. An unturned
// character at (2, 0, -20) with a centre of (0, 1, 1) and a start height of 3 gives (2, 3, -19).
// An active server without a hit zone ends the search, and initialPos is used.
Vec3 Ball::servePoint() const {
  for (Player* p : servers) {
    if (!p || !p->object().activeInHierarchy()) continue;
    Collider* zone = p->hitZone();
    if (!zone) break;
    const Object& o = p->object();
    Vec3 c = o.position() + o.rotation() * zone->center;
    return {c.x, initialPos.y, c.z};
  }
  return initialPos;
}

Rigidbody* Ball::body() const { return object().getComponent<Rigidbody>(); }

AudioSource* Ball::source() const { return object().getComponent<AudioSource>(); }

}  // namespace zd
