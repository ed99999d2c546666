#pragma once
// Level 26's rule: a goal counts only once the ball, having crossed the line, taps the ground
// inside the goal. On while the match's tapp object is on; the goal is booked at the tap.
#include <functional>

#include "platform/kick/kick_event.h"
#include "platform/scene/component.h"

namespace zd {

class Object;
class GoalDetection;

class GroundTapRule : public Component {
 public:
  static inline GroundTapRule* shared = nullptr;

  std::function<bool()> on;       // the rule holds while this says so (the tapp object is on)
  GoalDetection* goal = nullptr;  // its markers bound the goal
  Object* ball = nullptr;
  const char* groundTag = "Ground";

  bool required() const;
  // A goal was decided: wait for the tap instead of booking now.
  void goalDecided() { pending_ = true; }
  bool pending() const { return pending_; }

  void awake() override;
  ~GroundTapRule() override;

 private:
  void onContact(const Contact& c);
  bool pending_ = false;
  KickSubscription<const Contact&> contactSub_;
  KickSubscription<> turnSub_;
};

}  // namespace zd
