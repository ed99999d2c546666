#pragma once
// The aim marker on the goal line: before the launch it slides to the x under the finger, so
// the keeper (through the side volumes it lingers in) can read where the user is aiming.
#include "platform/scene/component.h"

namespace zd {

class Shoot;

class AimMarker : public Component {
 public:
  Shoot* shooter = nullptr;
  float range = 4.5f;      // the marker stays within +-range of the goal's centre
  float followSpeed = 12;  // units per second

  void update() override;
};

}  // namespace zd
