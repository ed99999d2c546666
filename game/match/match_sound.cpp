#include "game/match/match_sound.h"

#include <algorithm>
#include <cmath>

#include "game/match/game_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/music.h"
#include "platform/core/time.h"
#include "platform/kick/goal_detection.h"
#include "platform/kick/shooter_base.h"
#include "platform/scene/object.h"

namespace zd {

namespace {
// How loud a ball hit is from how fast it came in: a tap is quiet, a strike full.
float hitVolume(const Contact& c) { return std::clamp(c.relativeVelocity.length() / 18.0f, 0.15f, 1.0f); }
}  // namespace

void MatchSound::awake() {
  shotSub_.bind(ShooterBase::EventShoot, [this] { onShot(); });
  finishSub_.bind(GoalDetection::EventFinishShot, [this](bool isGoal, int) { onFinish(isGoal); });
  contactSub_.bind(ShooterBase::EventOnCollisionEnter,
                   [this](const Contact& c) { onBallContact(c); });
}

bool MatchSound::football() const { return match && match->game == "football"; }
bool MatchSound::keeperLevel() const { return GameManager::begoalkeeper; }

void MatchSound::onShot() {
  if (!football() || ended_) return;
  shotLive_ = true;
  excitement_ = std::max(excitement_, 0.45f);
}

void MatchSound::react(bool good) {
  shotLive_ = false;
  if (good) {
    excitement_ = 1;
    if (reactions) reactions->playOneShot(cheer);
  } else {
    excitement_ = std::min(excitement_, 0.15f);
    if (reactions) reactions->playOneShot(groan, 0.9f);
  }
}

// A goal is the crowd's joy in a shooting level and its dismay when the user keeps goal.
void MatchSound::onFinish(bool isGoal) {
  if (!football() || !shotLive_) return;
  react(keeperLevel() ? !isGoal : isGoal);
}

void MatchSound::onBallContact(const Contact& c) {
  if (!football() || !c.other) return;
  Object* other = c.other;
  if (std::find(frameParts.begin(), frameParts.end(), other) != frameParts.end()) {
    if (ballHits) ballHits->playOneShot(postHit, hitVolume(c));
    if (shotLive_) excitement_ = std::max(excitement_, 0.75f);  // so close
  } else if (!netTag.empty() && other->tag == netTag) {
    if (ballHits) ballHits->playOneShot(netHit, hitVolume(c));
  } else if (other == keeper && shotLive_) {
    react(keeperLevel());  // the user's save, or the computer's keeper stopping the user
  }
}

void MatchSound::followMatch() {
  if (!match) return;
  if (!started_ && match->star) {
    started_ = true;
    if (referee) referee->playOneShot(startWhistle);
  }
  const bool won = match->timer, lost = match->fail;
  if (!ended_ && (won || lost)) {
    ended_ = true;
    if (referee) referee->playOneShot(endWhistle);
    Music::play(won ? winSting : loseSting, false);
    // The last shot has mostly cried out already; a shot still in the air is decided now.
    if (football() && shotLive_) react(won);
    if (football() && won) excitement_ = 1;
  }
}

void MatchSound::update() {
  followMatch();
  if (!match || !crowd) return;
  const bool tennis = match->game == "Tennis";
  if (!football() && !tennis) return;
  if (!crowdOn_) {
    crowdOn_ = true;
    crowd->loop = true;
    crowd->play();
    userPoints_ = match->tennis.playerScore;
  }
  if (tennis && match->tennis.playerScore > userPoints_ && !ended_) {
    excitement_ = 1;  // the stands applaud the user's point
    if (reactions) reactions->playOneShot(cheer, tennisScale);
  }
  if (tennis) userPoints_ = match->tennis.playerScore;
  // Real time: the crowd calms down during slow motion and pauses alike.
  const float dt = Time::unscaledDeltaTime;
  if (shotLive_) {
    // The stand holds its breath while the ball flies; a shot that hit the frame stays high.
    excitement_ = std::max(excitement_, std::min(0.7f, excitement_ + 0.15f * dt));
  } else {
    excitement_ *= std::exp(-dt / std::max(0.1f, settleSeconds));
  }
  const float v = calmVolume + (roarVolume - calmVolume) * excitement_;
  crowd->volume = tennis ? v * tennisScale : v;
}

}  // namespace zd
