/*
 * Subscribes to the finish-shot event and has the crowd cheer when it reports a goal.
 */
#include "game/football/goal_cheer.h"

#include "platform/kick/goal_detection.h"
#include "platform/render/crowd.h"

namespace zd {

void GoalCheer::awake() {
  finishSub_.bind(GoalDetection::EventFinishShot, [this](bool isGoal, int) {
    if (isGoal && crowd) crowd->cheer(seconds);
  });
}

}  // namespace zd
