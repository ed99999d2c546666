#pragma once
// The keeper's sideways control. Under computer control it holds its place and takes single
// steps; under user control the pointer or the arrow keys move the keeper along the line and
// an upward flick (or Space / Up) dives.
#include "platform/core/math.h"
#include "platform/kick/kick_event.h"
#include "platform/scene/component.h"

namespace zd {

class Object;
class Goalkeeper;

class KeeperControl : public Component {
 public:
  static inline KeeperControl* shared = nullptr;

  Object* keeper = nullptr;  // the node that moves sideways
  Goalkeeper* goalkeeper = nullptr;
  float stepSize = 1.0f;    // one step left or right
  float stepLimit = 3.0f;   // no step outwards beyond this tracked x
  float range = 3.3f;       // user control keeps the keeper within +-range
  float userSpeed = 7.5f;   // units/s under user control
  float diveFlick = 60.0f;  // pointer pixels upwards in one frame that dive

  bool computerControlled() const { return computer_; }
  void setComputerControl();
  void setUserControl();
  // The keeper faces the shooter, so its left is world +x. Refused beyond the step limit.
  bool stepLeft();
  bool stepRight();
  float trackedX() const { return trackedX_; }
  void setTrackedX(float x);
  void reset();

  void awake() override;
  void start() override;
  void update() override;
  ~KeeperControl() override;

 private:
  void userUpdate();
  bool computer_ = true;
  float trackedX_ = 0;
  Vec3 lastPointer_;
  bool pointerWasHeld_ = false;
  bool shotLive_ = false;
  KickSubscription<> shotSub_;
};

// The sideways control's panel: its goalkeeper-mode switch hands the keeper to the user.
class KeeperControlPanel : public Component {
 public:
  KeeperControl* control = nullptr;
  void setGoalkeeperMode(bool on);
  bool goalkeeperMode() const { return mode_; }

 private:
  bool mode_ = false;
};

}  // namespace zd
