/*
 * Orbits the object around Player by a small turn each frame, and shows or hides the view together
 * with the component.
 */
#include "game/football/success_camera.h"

#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace zd {

void SuccessCamera::start() { value = 0; }

void SuccessCamera::onEnable() {
  if (view) view->setEnabled(true);
}

void SuccessCamera::onDisable() {
  if (view) view->setEnabled(false);
}

void SuccessCamera::update() {
  if (!Player) return;
  Object& self = object();
  const Quat turn = Quat::axisAngle(Vec3::up(), kDegreesPerSecond * Time::deltaTime);
  const Vec3 pivot = Player->position();
  // Turning the offset keeps distance and height; a frame of 0.02 s turns 0.8 degrees.
  self.setPosition(pivot + turn * (self.position() - pivot));
  self.setRotation((turn * self.rotation()).normalized());
}

}  // namespace zd
