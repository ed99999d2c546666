#pragma once
// A wall of defenders between the ball and the goal for free kicks.
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace zd {

class Object;

class FreeKickWall : public Component {
 public:
  std::vector<Object*> players;  // side by side, in order
  float distance = 9.15f;        // from the ball towards the goal
  float spacing = 0.6f;

  void setOn(bool on);
  bool isOn() const { return on_; }
  // Stands the wall on the line from the ball to `target`, `distance` from the ball.
  void placeFor(Vec3 ball, Vec3 target);

 private:
  bool on_ = false;
};

}  // namespace zd
