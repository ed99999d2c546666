/*
 * Fills the kick toolkit's callbacks with the game's rules: a decided goal goes to bookGoal, a new
 * turn runs triggerpannel's rule, and the keeper and the shot driver ask for the match mode and
 * the level's row. Those answers are read at each call, so a changed mode or level counts without
 * a second install.
 */
#include "game/football/kick_rules.h"

#include "game/football/ground_tap.h"
#include "game/football/triggerpannel.h"
#include "game/levels/level_catalogue.h"
#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "game/signals/match_signals.h"
#include "platform/core/log.h"
#include "platform/kick/computer_shot_driver.h"
#include "platform/kick/goal_detection.h"
#include "platform/kick/goalkeeper.h"
#include "platform/kick/turn_controller.h"

namespace zd::kick_rules {

void bookGoal(GroundTapRule* groundTap) {
  // In keeper levels the user's points are saves; the goal detection books nothing there.
  if (MatchSignals::begoalkeeper) return;
  // With the tap rule on, Goal stays untouched here; the rule is told of the goal instead.
  if (groundTap && groundTap->required()) {
    groundTap->goalDecided();
    return;
  }
  MatchSignals::Goal = true;
  debugLog("goaol");
}

void install(GoalDetection* goal, Goalkeeper* keeper, TurnController* turns,
             ComputerShotDriver* driver, GroundTapRule* groundTap) {
  // The callback keeps the raw pointer, so groundTap must live as long as the callback can run.
  if (goal) goal->onGoal = [groundTap] { bookGoal(groundTap); };
  if (keeper) keeper->skipAutoPlacement = [] { return MatchSignals::begoalkeeper; };
  if (turns) turns->onNewTurn = [] { triggerpannel::newTurnRule(); };
  if (driver)
    driver->userShootsHere = [] {
      const FootballRow* row = footballRow(progress::store().getInt(progress::kLevelKey));
      return row && row->userShoots;
    };
}

}  // namespace zd::kick_rules
