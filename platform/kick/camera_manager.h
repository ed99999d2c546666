#pragma once
// The football camera: a front view from behind the ball towards the goal and a back view
// from behind the keeper towards the shooter. During a shot the front view follows the ball.
#include "platform/core/math.h"
#include "platform/kick/kick_event.h"
#include "platform/scene/component.h"

namespace zd {

class Camera;
class Object;
class Rigidbody;

class CameraManager : public Component {
 public:
  static inline CameraManager* shared = nullptr;

  Camera* mainCamera = nullptr;
  Object* frontView = nullptr;  // poses: position and rotation the camera takes
  Object* backView = nullptr;
  float frontFieldOfView = 0;  // degrees each view asks of the camera; 0 leaves it alone
  float backFieldOfView = 0;
  Rigidbody* ball = nullptr;
  float follow = 0.35f;      // share of the ball's travel the front view follows
  float followLimit = 7.0f;  // the front view moves at most this far towards the goal
  float smoothing = 6.0f;    // how quickly the camera closes on its pose, per second

  enum class View { Front, Back };
  View view() const { return view_; }
  void useFrontView();
  void useBackView();
  // Snaps to the pose of the current view and stops following.
  void reset();

  void awake() override;
  void start() override;
  void lateUpdate() override;
  ~CameraManager() override;

 private:
  void snap();
  Object* pose() const;
  View view_ = View::Front;
  bool following_ = false;
  Vec3 ballStart_;
  KickSubscription<> shotSub_;
};

}  // namespace zd
