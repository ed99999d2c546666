#pragma once
// Circles a camera around a character after a match ends: 40 degrees per second of game time
// about the vertical axis through the character, always facing the same side of it.
#include "platform/scene/component.h"

namespace zd {

class Camera;

class SuccessCamera : public Component {
 public:
  static constexpr float kDegreesPerSecond = 40;

  Object* Player = nullptr;  // the centre of the orbit
  Object* GM = nullptr;
  float value = 0;
  // The view shown while orbiting; it stays off until the orbit is switched on.
  Camera* view = nullptr;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
};

}  // namespace zd
