/*
 * Runs the resets of a new turn in a fixed order, the game's own rule first and the camera last,
 * skipping pieces that are not connected.
 */
#include "platform/kick/turn_controller.h"

#include "platform/kick/camera_manager.h"
#include "platform/kick/free_kick_wall.h"
#include "platform/kick/goal_detection.h"
#include "platform/kick/goalkeeper.h"
#include "platform/kick/keeper_control.h"
#include "platform/kick/shooter_base.h"
#include "platform/kick/slow_motion.h"
#include "platform/scene/object.h"

namespace zd {

void TurnController::awake() { shared = this; }

TurnController::~TurnController() {
  if (shared == this) shared = nullptr;
}

void TurnController::newTurn(bool) {
  if (onNewTurn) onNewTurn();
  if (shooter) shooter->reset();
  if (slowMotion) slowMotion->reset();
  if (keeperControl) keeperControl->reset();
  // Must follow the keeper control's reset, which sets the keeper's x and tracked x to 0 and would
  // undo this placement.
  if (goalkeeper) goalkeeper->reset();
  if (goalDetection) goalDetection->reset();
  if (wall) {
    wall->setOn(wallKick);
    if (wallKick) wall->placeFor(shooter ? shooter->object().position() : Vec3{}, wallTarget);
  }
  if (cameraManager) cameraManager->reset();
}

}  // namespace zd
