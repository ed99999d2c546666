#pragma once
// The stands get up for every goal: the goal detection's finish-shot event, read only.
#include "platform/kick/kick_event.h"
#include "platform/scene/component.h"

namespace zd {

class Crowd;

class GoalCheer : public Component {
 public:
  Crowd* crowd = nullptr;
  float seconds = 2.8f;  // on their feet

  void awake() override;

 private:
  KickSubscription<bool, int> finishSub_;
};

}  // namespace zd
