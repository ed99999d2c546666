#pragma once
// The game's own rules inside the kick toolkit: goal booking, keeper placement, the new turn
// and the levels without computer shots.
namespace zd {

class GoalDetection;
class Goalkeeper;
class TurnController;
class ComputerShotDriver;
class GroundTapRule;

namespace kick_rules {

// Any pointer may be null. The driver shoots for the computer except in the levels whose
// catalogue row has the user shoot. `groundTap`, when on, holds each goal until the ball taps the
// ground inside the goal.
void install(GoalDetection* goal, Goalkeeper* keeper, TurnController* turns,
             ComputerShotDriver* driver, GroundTapRule* groundTap = nullptr);

// The booking of a goal decided by the goal detection (shooting levels only).
void bookGoal(GroundTapRule* groundTap);

}  // namespace kick_rules
}  // namespace zd
