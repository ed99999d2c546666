#include "game/football/triggerpannel.h"

#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "game/signals/match_signals.h"
#include "platform/core/log.h"
#include "platform/kick/turn_controller.h"
#include "platform/scene/object.h"

namespace zd {

void triggerpannel::awake() {
  // A match that ended between a latching event and its new turn would leave the latch shut
  // and the next football scene without turns.
  stop = false;
  tapp = false;
}

void triggerpannel::onTriggerEnter(Object& other) { volumeRules(other.tag); }

void triggerpannel::onContactBegan(const Contact& contact) {
  if (contact.other) contactRules(contact.other->tag);
}

void triggerpannel::volumeRules(const std::string& tag) {
  if (tag == "playerside") {
    if (!stop) {
      stop = true;
      startTask(playsidereset());
    }
  } else if (tag == "oppside") {
    if (!stop) {
      stop = true;
      startTask(oppsidereset());
    }
  } else if (tag == "move left") {
    if (!stop) {
      stop = true;
      tapp = true;
    }
  } else if (tag == "goal") {
    if (!stop) {
      stop = true;
      if (!MatchSignals::begoalkeeper) debugLog("goaol");
      // Kept as it stands: "levelkey" (all lower case) is written by nothing, so this never
      // books; the final keeper level scores through saves like the others.
      if (MatchSignals::begoalkeeper) {
        if (progress::store().getInt(progress::kKeeperLevelKey) == 29 && !tapp) {
          MatchSignals::Goal = true;
          tapp = true;
        }
      }
      startTask(oppsidereset());
    }
  }
}

void triggerpannel::contactRules(const std::string& tag) {
  if (tag == "grill") {
    if (!stop) {
      stop = true;
      startTask(resett());
    }
  } else if (tag == "Player") {
    if (!stop) {
      stop = true;
      if (MatchSignals::begoalkeeper) {
        MatchSignals::Goal = true;
        debugLog("goaol");
      }
      startTask(resett());
    }
  }
}

Task triggerpannel::resetAfterDelay() {
  co_await wait(resetDelay);
  TurnController* turns = turnController ? turnController : TurnController::shared;
  if (turns) turns->newTurn(false);
}

Task triggerpannel::playsidereset() {
  Task reset = resetAfterDelay();
  co_await reset;
}
Task triggerpannel::oppsidereset() {
  Task reset = resetAfterDelay();
  co_await reset;
}
Task triggerpannel::resett() {
  Task reset = resetAfterDelay();
  co_await reset;
}

void triggerpannel::newTurnRule() {
  tapp = false;
  MatchSignals::Tries = MatchSignals::Tries - 1;
  stop = false;
}

}  // namespace zd
