/*
 * Slides the character after the ball's x each frame, while y and z stay at the values start()
 * stored. When the ball enters its trigger, it records itself as the last hitter, picks a shot and
 * a target, and replaces the ball's velocity. SettingBotAILevel changes the forces and speed
 * behind both.
 */
#include "game/tennis/bot.h"

#include "game/signals/match_signals.h"
#include "game/tennis/rally_scorer.h"
#include "game/tennis/ball.h"
#include "game/tennis/shot_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/scene/object.h"

namespace zd {

void Bot::start() {
  targetPosition = object().position();
  shotManager = object().getComponent<ShotManager>();
}

void Bot::update() { Move(); }

void Bot::Move() {
  if (ball) targetPosition.x = ball->position().x;
  object().setPosition(moveTowards(object().position(), targetPosition, speed * Time::deltaTime));
  if (animator) {
    Vec3 p = object().position();
    animator->setFloat("Horizontal", p.x);
    animator->setFloat("Vertical", p.z);
  }
}

void Bot::onTriggerEnter(Object& other) {
  Ball* b = other.getComponent<Ball>();
  // The fallback only finds the reset guard; the velocity below goes to the object that entered.
  if (!b && ball) b = ball->getComponent<Ball>();
  if (b && b->isGoingToReset) return;
  if (other.tag != "Ball") return;
  if (!shotManager) shotManager = object().getComponent<ShotManager>();
  if (!shotManager) return;

  // Ball::contactRules reads this at the next wall contact to choose the score call.
  MatchSignals::Hitter = "Bot";
  Shot& shot = PickShot();
  // Normalized, so the distance to the target is not passed on to the shot.
  Vec3 d = (PickTarget() - object().position()).normalized();
  if (auto* rb = other.getComponent<Rigidbody>())
    rb->setVelocity(shot.velocity(d));

  if (_gM) _gM->PlaytHitSound(object().getComponent<AudioSource>());
  if (animator)
    animator->play((other.position() - object().position()).x >= 0 ? "forehand" : "backhand");
}

Task Bot::SettingBotAILevel(AILevel aILevel) {
  co_await wait(2);
  // Easy and any value without a case take the default row.
  switch (static_cast<int>(aILevel)) {
    case 1:
      SetDifficultyValues(6.5f, 16, 6, 17, 2.2f);
      break;
    case 2:
      SetDifficultyValues(7, 17, 7, 19, 3.0f);
      break;
    case 3:
      SetDifficultyValues(6, 19, 6, 20, 3.3f);
      break;
    default:
      SetDifficultyValues(6, 15, 5, 16, 1.5f);
      break;
  }
}

void Bot::SetDifficultyValues(float TopUp, float TopHit, float FlatUp, float FlatHit, float speed) {
  if (!shotManager) shotManager = object().getComponent<ShotManager>();
  if (shotManager) shotManager->setForces(TopUp, TopHit, FlatUp, FlatHit);
  this->speed = speed;
}

Vec3 Bot::PickTarget() {
  if (targets.empty()) return object().position();
  Object* t = targets[static_cast<std::size_t>(Random::range(0, static_cast<int>(targets.size())))];
  return t ? t->position() : object().position();
}

// The result refers to the manager's own shot, not a copy. The static fallback is cleared on each
// use, since a caller could have written to it.
Shot& Bot::PickShot() {
  if (!shotManager) shotManager = object().getComponent<ShotManager>();
  // A character without a shot set kicks with no force rather than crash.
  static Shot none;
  if (!shotManager) return none = Shot{};
  return Random::range(0, 2) == 0 ? shotManager->topSpin : shotManager->flat;
}

}  // namespace zd
