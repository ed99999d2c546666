#pragma once
// The swipe shooter on the football: places the ball for each turn, turns an upward swipe into
// the launch, lets the finger bend the ball until the control line, holds the forward speed in
// flight and ends the flight on contact. The class-wide shot events come from ShooterBase.
#include <string>

#include "platform/core/math.h"
#include "platform/kick/kick_event.h"
#include "platform/kick/shooter_base.h"
#include "platform/kick/shot_curve.h"
#include "platform/physics/physics.h"
#include "platform/scene/task.h"

namespace zd {

class Animator;
class Camera;
class Object;
class Trail;

enum class ScreenOrientation { Portrait, LandscapeLeft };
std::string orientationName(ScreenOrientation o);

class Shoot : public ShooterBase {
 public:
  Animator* Shootterr = nullptr;
  float _ballControlLimit = 0;
  Object* _goalKeeper = nullptr;
  Object* _ballTarget = nullptr;
  Vec3 beginPos;
  bool _isShoot = false;
  float minDistance = 100;
  Rigidbody* _ball = nullptr;
  float factorUp = 0.012f;
  float factorDown = 0.003f;
  float factorLeftRight = 0.025f;
  float factorLeftRightMultiply = 0.8f;
  float _zVelocity = 24;
  ShotCurve _curve;
  Camera* _mainCam = nullptr;
  float factorUpConstant = 16.32f;
  float factorDownConstant = 5.76f;
  float factorLeftRightConstant = 15.04f;
  Object* _ballShadow = nullptr;
  float _speedMin = 18;
  float _speedMax = 30;
  float _distanceMinZ = 16.5f;
  float _distanceMaxZ = 35;
  float _distanceMinX = -25;
  float _distanceMaxX = 25;
  bool _isShooting = false;
  bool _canControlBall = false;
  Object* _cachedTrans = nullptr;
  bool _enableTouch = false;
  float screenWidth = 0;
  float screenHeight = 0;
  Vec3 _prePos;
  Vec3 _curPos;
  float angle = 0;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  Object* _ballParent = nullptr;
  RaycastHit _hit;
  bool _isInTutorial = false;
  Vec3 ballVelocity;
  float _ballPostitionZ = -22;
  float _ballPostitionX = 0;
  Trail* _effect = nullptr;

  // The one shooter of the scene.
  static inline Shoot* share = nullptr;

  float BallPositionX() const { return _ballPostitionX; }
  void BallPositionX(float v) { _ballPostitionX = v; }
  float BallPositionZ() const { return _ballPostitionZ; }
  void BallPositionZ(float v) { _ballPostitionZ = v; }

  // --- hooks (virtual slots in this order: creation, scene start, goalEvent, frame, resets)
  void awake() override;
  void start() override;
  void goalEvent(bool isGoal, int area) override;
  void update() override;
  void reset() override;
  void reset(float x, float z) override;
  void lateUpdate() override;
  void fixedUpdate() override;
  void onContactBegan(const Contact& contact) override;
  ~Shoot() override;

  // --- operations
  void calculateFactors();
  void mouseBegin(Vec3 pos);
  void mouseMove(Vec3 pos);
  void mouseEnd();
  void enableTouch();
  void disableTouch();
  void enableEffect();
  Task st();

  // --- what the toolkit reads (ShooterBase)
  Rigidbody* ballBody() const override { return _ball; }
  Object* shotFrame() const override { return _ballParent; }
  float forwardSpeed() const override { return _zVelocity; }
  bool launched() const override { return _isShoot; }
  bool flightDriven() const override { return _isShooting; }
  void launchWith(Vec3 worldVelocity, Vec3 spin) override;

  // Program-start state of the class-wide fields and events (tests).
  static void resetStatics();

 private:
  Task _disableTouch();
  Task enableEffectLater();
  KickSubscription<bool, int> finishSub_;
};

}  // namespace zd
