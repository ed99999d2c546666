#pragma once
// The game's class-wide state outlives scenes by design; tests put all of it back with this
// one call so no test sees what an earlier one left.
#include "game/football/shoot.h"
#include "game/football/triggerpannel.h"
#include "game/match/game_manager.h"
#include "game/menus/gameplay.h"
#include "platform/kick/goal_detection.h"
#include "platform/kick/goalkeeper.h"

namespace zd::test {

inline void resetClassWide() {
  GameManager::resetStatics();
  Shoot::resetStatics();
  GoalDetection::EventFinishShot.clear();
  triggerpannel::resetStatics();
  GoalkeeperLevel::reset();
  gameplay::resetSelection();
}

}  // namespace zd::test
