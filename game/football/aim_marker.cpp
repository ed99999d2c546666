/*
 * Casts a ray from the camera through the pointer and moves the marker along x towards the point
 * where the ray meets its z plane.
 */
#include "game/football/aim_marker.h"

#include <cmath>

#include "game/football/shoot.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/kick/computer_shooter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace zd {

void AimMarker::update() {
  Shoot* s = shooter ? shooter : Shoot::share;
  if (!s || !s->_mainCam || s->_isShoot || !s->_isShooting || !s->_enableTouch || s->_isInTutorial)
    return;
  // Only while the swipe is live: in keeper levels the finger drives the keeper instead.
  if (ComputerShooterControl::shared && !ComputerShooterControl::shared->swipeLive()) return;
  if (!Input::getMouseButton()) return;
  Camera::Ray ray = s->_mainCam->screenPointToRay(Input::mousePosition());
  Vec3 p = object().position();
  // A ray nearly parallel to that plane would make the division below blow up.
  if (std::fabs(ray.direction.z) < 1e-4f) return;
  float t = (p.z - ray.origin.z) / ray.direction.z;
  if (t <= 0) return;
  float x = clampf(ray.origin.x + ray.direction.x * t, -range, range);
  // Limits the move per frame: 12 units per second over 0.02 s gives at most 0.24.
  float step = followSpeed * Time::deltaTime;
  p.x += clampf(x - p.x, -step, step);
  object().setPosition(p);
}

}  // namespace zd
