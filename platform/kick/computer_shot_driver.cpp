/*
 * Schedules the computer's shot as a chain of timed tasks. A new turn cancels the previous wait
 * and starts shootLater(), which plays the run-up, fires the shooter and hands the kick pose to
 * kickAnimation(). Tasks are not stopped from outside; each pending shot compares its generation
 * number after waiting.
 */
#include "platform/kick/computer_shot_driver.h"

#include "platform/anim/animator.h"
#include "platform/kick/camera_switch.h"
#include "platform/kick/computer_shooter.h"
#include "platform/kick/keeper_control.h"
#include "platform/scene/runtime.h"

namespace zd {

void ComputerShotDriver::awake() {
  automaticShot = !(userShootsHere && userShootsHere());
  // Listening before the shooter prepares the scene's first turn.
  turnSub_.bind(ShooterBase::EventDidPrepareNewTurn, [this] { onNewTurn(); });
}

void ComputerShotDriver::start() { startTask(afterFirstFrame()); }

ComputerShotDriver::~ComputerShotDriver() = default;

Task ComputerShotDriver::afterFirstFrame() {
  co_await endOfFrame();
  KeeperControl* keeper = keeperControl ? keeperControl : KeeperControl::shared;
  if (keeper) keeper->setComputerControl();
  ComputerShooterControl* s = shooter ? shooter : ComputerShooterControl::shared;
  if (s) s->userShot = false;
  if (cameraSwitch) cameraSwitch->showFront();
}

void ComputerShotDriver::cancelShot() {
  // A sleeping shootLater() holds the old number and quits when it next wakes.
  ++generation_;
  pending_ = false;
}

void ComputerShotDriver::onNewTurn() {
  cancelShot();
  if (!(automaticShot || forcedComputerShot)) return;
  if (!object().activeInHierarchy()) return;
  pending_ = true;
  startTask(shootLater(generation_));
}

Task ComputerShotDriver::shootLater(unsigned generation) {
  // The run-up is taken out of the delay, not added: delay 2 and runUp 0.45 wait 1.55 s, then 0.45
  // s.
  float lead = std::clamp(runUp, 0.0f, delay);
  co_await wait(delay - lead);
  if (generation != generation_) co_return;
  if (kicker && lead > 0) kicker->play("run");
  co_await wait(lead);
  if (generation != generation_) co_return;
  pending_ = false;
  ComputerShooterControl* s = shooter ? shooter : ComputerShooterControl::shared;
  if (s) s->shoot();
  if (kicker) {
    kicker->setBool("go", true);
    // Runs apart from the shot's generation, so a cancel during the hold still lets "go" switch
    // off.
    startTask(kickAnimation());
  }
}

Task ComputerShotDriver::kickAnimation() {
  co_await wait(kickHold);
  if (kicker) kicker->setBool("go", false);
}

}  // namespace zd
