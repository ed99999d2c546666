/*
 * Keeps its own copy of the angles and writes all three back on every update.
 */
#include "game/tennis/rotate.h"

#include "platform/core/time.h"
#include "platform/scene/object.h"

namespace zd {

void Rotate::start() { angle = object().eulerAngles(); }

void Rotate::update() {
  angle.y += kDegreesPerSecond * Time::deltaTime;
  object().setEulerAngles(angle);
}

}  // namespace zd
