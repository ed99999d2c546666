/*
 * Adds up frame times and sets the rotation afresh from the total, relative to the one start()
 * saved.
 */
#include "platform/ui/turntable.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/scene/object.h"

namespace zd {

void Turntable::start() { base_ = object().localRotation(); }

void Turntable::update() {
  clock_ += realTime ? Time::unscaledDeltaTime : Time::deltaTime;
  float angle = static_cast<float>(clock_) * degreesPerSecond;
  // The factor turns degrees into radians: at 20 a second, a full swing takes 18 seconds.
  if (swingDegrees > 0)
    angle = swingDegrees * std::sin(static_cast<float>(clock_) * degreesPerSecond * 0.0174533f);
  object().setLocalRotation(base_ * Quat::axisAngle(axis, angle));
}

}  // namespace zd
