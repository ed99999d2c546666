#pragma once
// The game's class-wide state outlives scenes by design, and so does the engine's; every test
// gets all of it put back, so no test sees what an earlier one left.
#include "game/football/shoot.h"
#include "game/football/triggerpannel.h"
#include "game/match/game_manager.h"
#include "game/menus/gameplay.h"
#include "platform/audio/audio.h"
#include "platform/audio/music.h"
#include "platform/core/log.h"
#include "platform/kick/goal_detection.h"
#include "platform/kick/goalkeeper.h"
#include "platform/kick/shooter_base.h"
#include "platform/engine/engine_context.h"
#include "platform/settings/settings.h"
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

// What every test starts and ends from (support/reset_each_test.cpp calls it around each one):
// the engine context's defaults, a captured log, links that are only recorded, no settings file
// or window, and fresh class-wide fields of the game.
inline void resetForTest() {
  engine().reset();
  Settings::resetForTests();
  Log::startCapture();
  System::dryRun = true;
  ShooterBase::resetEvents();
  Music::stop();
  Audio::effects().clear();
  resetClassWide();
}

}  // namespace zd::test
