/*
 * Places the main camera at one of two scene poses and lets the front view trail the ball during a
 * shot. Changing view or resetting cuts straight to the pose, while lateUpdate() eases towards it
 * each frame. CameraSwitch turns the goalkeeper mode into these view changes, using the shared
 * manager when it has none of its own.
 */
#include "platform/kick/camera_manager.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/kick/camera_switch.h"
#include "platform/kick/shooter_base.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace zd {

void CameraManager::awake() {
  shared = this;
  shotSub_.bind(ShooterBase::EventShoot, [this] {
    // Travel is measured from where the ball stands at this event, so the trailing offset starts
    // at zero.
    following_ = view_ == View::Front && ball;
    if (ball) ballStart_ = ball->object().position();
  });
}

void CameraManager::start() { snap(); }

CameraManager::~CameraManager() {
  // A manager that woke later may have taken the slot, and it must keep it.
  if (shared == this) shared = nullptr;
}

Object* CameraManager::pose() const { return view_ == View::Front ? frontView : backView; }

void CameraManager::useFrontView() {
  // Asking for the current view again must not cut the camera back in the middle of a shot.
  if (view_ == View::Front) return;
  view_ = View::Front;
  snap();
}

void CameraManager::useBackView() {
  if (view_ == View::Back) return;
  view_ = View::Back;
  following_ = false;
  snap();
}

void CameraManager::reset() {
  following_ = false;
  snap();
}

void CameraManager::snap() {
  Object* p = pose();
  if (!mainCamera || !p) return;
  float fov = view_ == View::Front ? frontFieldOfView : backFieldOfView;
  if (fov > 0) mainCamera->fieldOfView = fov;
  mainCamera->object().setPosition(p->position());
  mainCamera->object().setRotation(p->rotation());
}

void CameraManager::lateUpdate() {
  Object* p = pose();
  if (!mainCamera || !p) return;
  Vec3 target = p->position();
  if (following_ && ball) {
    // Creep after the ball so the flight reads as going away, never past the limit.
    Vec3 travel = ball->object().position() - ballStart_;
    // At follow 0.35, 10 units of travel give 3.5 and 30 give 10.5, cut to 7; a ball coming back
    // gives 0.
    float ahead = clampf(travel.z * follow, 0, followLimit);
    target += Vec3{travel.x * follow * 0.5f, 0, ahead};
  }
  Object& cam = mainCamera->object();
  // Unscaled, so the camera keeps moving smoothly through slow motion.
  float k = 1 - std::exp(-smoothing * Time::unscaledDeltaTime);
  cam.setPosition(lerp(cam.position(), target, k));
  cam.setRotation(slerp(cam.rotation(), p->rotation(), k));
}

void CameraSwitch::setGoalkeeperMode(bool on) {
  mode_ = on;
  if (on) {
    showBack();
  } else {
    showFront();
  }
}

void CameraSwitch::showFront() {
  CameraManager* m = manager ? manager : CameraManager::shared;
  if (m) m->useFrontView();
}

void CameraSwitch::showBack() {
  CameraManager* m = manager ? manager : CameraManager::shared;
  if (m) m->useBackView();
}

}  // namespace zd
