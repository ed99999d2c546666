#pragma once
// Drives the computer's shots: at each new turn it cancels any shot still pending and, when
// automatic, makes the computer shooter shoot after `delay`. One frame after the scene starts
// it hands the keeper to the computer, clears the user-shot flag and picks the front view.
#include <functional>

#include "platform/kick/kick_event.h"
#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace zd {

class Animator;
class ComputerShooterControl;
class KeeperControl;
class CameraSwitch;

class ComputerShotDriver : public Component {
 public:
  bool automaticShot = true;        // read from the level at creation
  bool forcedComputerShot = false;  // shoot at every turn even when not automatic
  float delay = 2.0f;               // seconds from the new turn to the shot
  float kickHold = 2.0f;            // seconds the kicker's "go" stays on
  float runUp = 0.45f;              // the kicker runs in for this long before the shot
  // Asked once at creation: true in a level the user shoots in, where there is no automatic
  // shot. Unset: the computer shoots.
  std::function<bool()> userShootsHere;

  ComputerShooterControl* shooter = nullptr;
  KeeperControl* keeperControl = nullptr;
  CameraSwitch* cameraSwitch = nullptr;
  Animator* kicker = nullptr;  // bool "go" plays the kick; state "run" is the run-up

  bool shotPending() const { return pending_; }
  void cancelShot();

  void awake() override;
  void start() override;
  ~ComputerShotDriver() override;

 private:
  void onNewTurn();
  Task afterFirstFrame();
  Task shootLater(unsigned generation);
  Task kickAnimation();
  unsigned generation_ = 0;
  bool pending_ = false;
  KickSubscription<> turnSub_;
};

}  // namespace zd
