#pragma once
// The game's class-wide state outlives scenes by design; tests put all of it back with this
// one call so no test sees what an earlier one left.
#include "game/football/shoot.h"
#include "game/football/triggerpannel.h"
#include "game/match/game_manager.h"
#include "game/menus/gameplay.h"
#include "platform/kick/goal_detection.h"
#include "platform/kick/goalkeeper.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/system/system.h"

namespace zd::test {

inline void resetClassWide() {
  GameManager::resetStatics();
  Shoot::resetStatics();
  GoalDetection::EventFinishShot.clear();
  triggerpannel::resetStatics();
  GoalkeeperLevel::reset();
  gameplay::resetSelection();
}

// Whole-scene tests start and end from the same global state: a captured log, no input, time
// at zero, a 1280x720 screen, fresh class-wide fields and links that are only recorded.
inline void beginSceneTest() {
  Log::startCapture();
  Input::reset();
  Time::reset();
  Screen::width = 1280;
  Screen::height = 720;
  resetClassWide();
  System::dryRun = true;
}

inline void endSceneTest() {
  resetClassWide();
  System::dryRun = false;
  Time::reset();
  Input::reset();
  Log::stopCapture();
}

}  // namespace zd::test
