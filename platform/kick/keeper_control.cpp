/*
 * Keeps a wanted x for the keeper and glides the node towards it each frame. Steps, keys and the
 * held pointer change only that x, while reset moves the node at once. Gliding and user input stop
 * during a dive, when the goalkeeper sets the position itself. A user dive needs the shot event
 * first, and reset closes that window again.
 */
#include "platform/kick/keeper_control.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/kick/goalkeeper.h"
#include "platform/kick/shooter_base.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace zd {

void KeeperControl::awake() {
  shared = this;
  if (!keeper) keeper = &object();
  trackedX_ = keeper->position().x;
  shotSub_.bind(ShooterBase::EventShoot, [this] { shotLive_ = true; });
}

void KeeperControl::start() {}

KeeperControl::~KeeperControl() {
  if (shared == this) shared = nullptr;
}

void KeeperControl::setComputerControl() { computer_ = true; }

void KeeperControl::setUserControl() { computer_ = false; }

bool KeeperControl::stepLeft() {
  // The test looks at the place before the step, so with the defaults a step from exactly 3 is
  // still taken and ends at 4.
  if (trackedX_ > stepLimit) return false;
  trackedX_ += stepSize;
  return true;
}

bool KeeperControl::stepRight() {
  if (trackedX_ < -stepLimit) return false;
  trackedX_ -= stepSize;
  return true;
}

void KeeperControl::setTrackedX(float x) { trackedX_ = x; }

void KeeperControl::reset() {
  trackedX_ = 0;
  shotLive_ = false;
  pointerWasHeld_ = false;
  if (keeper) {
    Vec3 p = keeper->position();
    keeper->setPosition(Vec3{0, p.y, p.z});
  }
}

void KeeperControl::update() {
  if (!keeper) return;
  if (goalkeeper && goalkeeper->diving()) return;
  if (!computer_) userUpdate();
  // Glide to the tracked place rather than jump there.
  Vec3 p = keeper->position();
  float speed = computer_ ? 4.0f : userSpeed;
  // The change is capped by speed times frame time and by the distance left, so the keeper cannot
  // overshoot.
  float x = p.x + clampf(trackedX_ - p.x, -speed * Time::deltaTime, speed * Time::deltaTime);
  if (x != p.x) keeper->setPosition(Vec3{x, p.y, p.z});
}

void KeeperControl::userUpdate() {
  if (Time::deltaTime <= 0) return;  // paused: the keeper stands
  Camera* cam = Camera::main();
  // Screen right as world x: the back view looks at the shooter, so it is world -x there.
  float screenRight = cam && cam->object().right().x < 0 ? -1.0f : 1.0f;

  float axis = Input::getAxisRaw("Horizontal");
  if (Input::getKey(Key::Left)) axis -= 1;
  if (Input::getKey(Key::Right)) axis += 1;
  axis = clampf(axis, -1, 1);
  if (axis != 0) trackedX_ += axis * screenRight * userSpeed * Time::deltaTime;

  Vec3 pointer = Input::mousePosition();
  bool held = Input::getMouseButton();
  Vec3 onLine = keeper->position();
  bool pointed = false;
  if (held && cam) {
    // Where the finger points on the keeper's line (the plane of its z).
    Camera::Ray ray = cam->screenPointToRay(pointer);
    float kz = keeper->position().z;
    // A ray almost parallel to the plane has no usable crossing, and a negative t would lie behind
    // the camera.
    if (std::fabs(ray.direction.z) > 1e-4f) {
      float t = (kz - ray.origin.z) / ray.direction.z;
      if (t > 0) {
        onLine = ray.origin + ray.direction * t;
        pointed = true;
      }
    }
  }
  // The pointer must also have been held in the previous frame; otherwise a new touch higher on
  // the screen would count as a flick.
  bool flick = held && pointerWasHeld_ && pointer.y - lastPointer_.y > diveFlick;
  // A pointed place overrides the keys, but a flick does not drag the keeper along.
  if (pointed && !flick) trackedX_ = onLine.x;
  trackedX_ = clampf(trackedX_, -range, range);

  bool diveKey = Input::getKeyDown(Key::Space) || Input::getKeyDown(Key::Up);
  if (goalkeeper && shotLive_ && (flick || diveKey)) {
    float side = 0, lift = 0.4f;
    if (flick && pointed) {
      side = onLine.x - keeper->position().x;
      // Measured from the default hand height: pointing at y 1.8 asks for a lift of 0.8.
      lift = onLine.y - 1.0f;
    } else if (axis != 0) {
      // A key dive goes 3 units to the side of the held arrow; with no arrow, side stays 0 and the
      // keeper goes straight up.
      side = axis * screenRight * 3.0f;
    }
    goalkeeper->dive(side, lift);
  }
  lastPointer_ = pointer;
  pointerWasHeld_ = held;
}

void KeeperControlPanel::setGoalkeeperMode(bool on) {
  mode_ = on;
  // mode_ is recorded even if no control is found to receive it.
  KeeperControl* c = control ? control : KeeperControl::shared;
  if (!c) return;
  if (on) {
    c->setUserControl();
  } else {
    c->setComputerControl();
  }
}

}  // namespace zd
