#include "game/tennis/player.h"

#include <algorithm>
#include <cmath>

#include "game/signals/match_signals.h"
#include "game/tennis/rally_scorer.h"
#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "game/tennis/ball.h"
#include "game/tennis/kick_flash.h"
#include "game/tennis/shot_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/joystick/joystick.h"
#include "platform/physics/physics.h"
#include "platform/scene/object.h"

namespace zd {

namespace {

int savedQuest() { return progress::store().getInt(progress::kSavedQuest); }

}  // namespace

void Player::start() {
  animator = animatorPlayer;
  if (aimTarget) aimTargetInitialPosition = aimTarget->position();
  shotManager = object().getComponent<ShotManager>();
}

void Player::update() {
  const float h = Input::getAxisRaw("Horizontal");
  const float v = Input::getAxisRaw("Vertical");

  // Checked before this frame's move: a step over the line is undone next frame.
  Vec3 p = object().position();
  if (p.z > kHalfCourtZ) object().setPosition({p.x, p.y, kHalfCourtZ});

  // E is read after F, so in a frame where both change E has the last word.
  if (Input::getKeyDown(Key::F)) {
    hitting = true;
  } else if (Input::getKeyUp(Key::F)) {
    hitting = false;
  }
  if (Input::getKeyDown(Key::E)) {
    hitting = true;
  } else if (Input::getKeyUp(Key::E)) {
    hitting = false;
  }

  if (hitting && aimTarget)
    aimTarget->translate(aimTarget->rotation() * Vec3{h, 0, 0} * (speed * 2 * Time::deltaTime));
  if ((h != 0 || v != 0) && !hitting) {
    object().translate(object().rotation() * Vec3{h, 0, v} * (speed * Time::deltaTime));
    // The keys stay on the court; the half-court line above is checked as before.
    Vec3 q = object().position();
    Vec3 kept{std::clamp(q.x, minX, maxX), q.y, std::max(q.z, minZ)};
    if (kept.x != q.x || kept.z != q.z) object().setPosition(kept);
  }
}

void Player::onTriggerEnter(Object& other) {
  if (other.tag != "Ball") return;
  Ball* b = other.getComponent<Ball>();
  if (!b && ball) b = ball->getComponent<Ball>();
  if (b && b->isGoingToReset) return;
  if (!shotManager) shotManager = object().getComponent<ShotManager>();
  if (!shotManager) return;

  currentShot = Random::range(0, 2) == 1 ? &shotManager->flat : &shotManager->topSpin;
  MatchSignals::Hitter = "Player";
  debugLog("trigger");

  Vec3 target = savedQuest() >= 8 ? PickTarget() : (aimTarget ? aimTarget->position() : Vec3{});
  Vec3 d = (target - object().position()).normalized();
  if (auto* rb = other.getComponent<Rigidbody>())
    rb->setVelocity(currentShot->velocity(d));

  if (_gM) _gM->PlaytHitSound(object().getComponent<AudioSource>());
  if (kickFlash) kickFlash->flash(other.position());
  if (animator)
    animator->play((other.position() - object().position()).x >= 0 ? "forehand" : "backhand");
  if (aimTarget) aimTarget->setPosition(aimTargetInitialPosition);
}

Task Player::SettingPlayerLevel(PlayerLevel playerLevel) {
  co_await wait(2);
  switch (static_cast<int>(playerLevel)) {
    case 1:
      SetDifficultyValues(7, 15, 5, 19, 7, 1.15f);
      break;
    case 2:
      SetDifficultyValues(7, 19, 5, 21, 8, 1.0f);
      break;
    default:
      SetDifficultyValues(6, 15, 5, 16, 6, 1.3f);
      break;
  }
}

void Player::SetDifficultyValues(float TopUp, float TopHit, float FlatUp, float FlatHit,
                                 float speed, float colliderSizeX) {
  if (!shotManager) shotManager = object().getComponent<ShotManager>();
  if (shotManager) shotManager->setForces(TopUp, TopHit, FlatUp, FlatHit);
  // The level sets the joystick's pace; the keyboard keeps the character's own speed.
  if (joystick) joystick->setSpeed(speed);
  if (Collider* zone = hitZone()) {
    Vec3 size = zone->size;
    size.x = colliderSizeX;
    zone->size = size;
    // The physics world takes a new size when the collider is switched on again.
    if (zone->enabled()) {
      zone->setEnabled(false);
      zone->setEnabled(true);
    }
  }
}

Vec3 Player::PickTarget() {
  if (targets.empty()) return object().position();
  Object* t = targets[static_cast<std::size_t>(Random::range(0, static_cast<int>(targets.size())))];
  return t ? t->position() : object().position();
}

Collider* Player::hitZone() const {
  // Asked several times a frame: walk the components rather than gather them in a list.
  for (const auto& comp : object().components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (c && c->isTrigger && c->shape == ColliderShape::Box) return c;
  }
  return nullptr;
}

}  // namespace zd

namespace zd {

namespace {

// `p` in the zone's own frame: the character's position and turn, then the zone's centre.
Vec3 inZone(const Object& o, const Collider& zone, Vec3 p) {
  return o.rotation().inverse() * (p - o.position()) - zone.center;
}

}  // namespace

bool Player::inReachAtFloor(Vec3 p) const {
  const Collider* zone = hitZone();
  if (!zone) return false;
  const Vec3 l = inZone(object(), *zone, p);
  return std::fabs(l.x) <= zone->size.x * 0.5f && std::fabs(l.z) <= zone->size.z * 0.5f;
}

bool Player::ballInReach(Vec3 p, float grow) const {
  const Collider* zone = hitZone();
  if (!zone) return false;
  const Vec3 l = inZone(object(), *zone, p);
  return std::fabs(l.x) <= zone->size.x * 0.5f + grow &&
         std::fabs(l.y) <= zone->size.y * 0.5f + grow &&
         std::fabs(l.z) <= zone->size.z * 0.5f + grow;
}

}  // namespace zd
