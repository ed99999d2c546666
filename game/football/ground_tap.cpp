/*
 * Holds a decided goal back until the ball touches the ground between the goal's markers.
 * goalDecided() arms the wait, and a contact inside the goal or a new turn ends it.
 */
#include "game/football/ground_tap.h"

#include "game/signals/match_signals.h"
#include "platform/core/log.h"
#include "platform/kick/goal_detection.h"
#include "platform/kick/shooter_base.h"
#include "platform/scene/object.h"

namespace zd {

void GroundTapRule::awake() {
  shared = this;
  contactSub_.bind(ShooterBase::EventOnCollisionEnter, [this](const Contact& c) { onContact(c); });
  turnSub_.bind(ShooterBase::EventDidPrepareNewTurn, [this] { pending_ = false; });
}

GroundTapRule::~GroundTapRule() {
  // Another instance may have taken shared over since, so it is cleared only if it still points
  // here.
  if (shared == this) shared = nullptr;
}

bool GroundTapRule::required() const { return on && on(); }

void GroundTapRule::onContact(const Contact& c) {
  if (!pending_ || !c.other || c.other->tag != groundTag || !ball) return;
  Vec3 p = ball->position();
  // Without markers the area runs from z 0 to 2.3 (0 + 2 + 0.3), with x strictly between -3.66 and
  // 3.66.
  float line = goal && goal->goalLine ? goal->goalLine->position().z : 0;
  float back = goal && goal->netBack ? goal->netBack->position().z : line + 2;
  float left = goal && goal->leftPost ? goal->leftPost->position().x : -3.66f;
  float right = goal && goal->rightPost ? goal->rightPost->position().x : 3.66f;
  if (p.z < line || p.z > back + 0.3f || p.x <= left || p.x >= right) return;
  pending_ = false;
  if (!MatchSignals::begoalkeeper) {
    MatchSignals::Goal = true;
    debugLog("goaol");
  }
}

}  // namespace zd
