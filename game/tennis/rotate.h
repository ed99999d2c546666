#pragma once
// Spins its object about the vertical axis at 100 degrees per second of game time.
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace zd {

class Rotate : public Component {
 public:
  static constexpr float kDegreesPerSecond = 100;

  Vec3 angle;  // Euler angles in degrees, taken at start and advanced every frame

  void start() override;
  void update() override;
};

}  // namespace zd
