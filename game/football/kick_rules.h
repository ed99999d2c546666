#pragma once
// The game's own rules inside the kick toolkit: goal booking, keeper placement, the new turn
// and the levels without computer shots.
namespace zd {

class GoalDetection;
class Goalkeeper;
class TurnController;
class ComputerShotDriver;

namespace kick_rules {

// Levels the user shoots in; the computer does not shoot there.
inline constexpr int kShootingLevels[] = {2, 5, 14, 17, 26};

void install(GoalDetection* goal, Goalkeeper* keeper, TurnController* turns,
             ComputerShotDriver* driver);

}  // namespace kick_rules
}  // namespace zd
