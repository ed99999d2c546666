#pragma once
// The computer shooter: the game's swipe shooter with an automatic shot added. It keeps every
// field and operation of the shooter it is built on; its per-frame hook runs the swipe only
// while the keeper is under computer control and the user-shot flag is set.
//   ball.addComponent<ComputerShooter<Shoot>>();
#include "platform/core/math.h"
#include "platform/kick/shooter_base.h"

namespace zd {

class KeeperControl;
class GoalDetection;

// The flags and the computed path, apart from the template so the game can reach them.
class ComputerShooterControl {
 public:
  virtual ~ComputerShooterControl() = default;

  // The one computer shooter of the scene; cleared when it goes.
  static inline ComputerShooterControl* shared = nullptr;

  bool userShot = false;      // the user shoots: the swipe is live
  bool computerShot = false;  // an automatic shot is in flight this turn

  // Scene set-up.
  KeeperControl* keeperControl = nullptr;
  GoalDetection* goal = nullptr;  // its markers bound the aim
  float sideMargin = 0.35f;       // keep the aim this far inside the posts
  float lowest = 0.35f;           // lowest aim above the ground
  float barMargin = 0.35f;        // keep the aim this far under the bar
  float maxBend = 8.0f;           // sideways acceleration of the curve, units/s^2
  float speedJitter = 0.12f;      // forward speed varies by this fraction

  // The automatic shot: picks a spot in the goal and a bend, launches along that path.
  virtual void shoot() = 0;
  bool swipeLive() const;

  // The path of the shot in flight (shot frame axes).
  struct Path {
    Vec3 target;           // aim point in world axes
    float bend = 0;        // sideways acceleration, shot-frame x
    float flightTime = 0;  // seconds from the spot to the goal line
    float forward = 0;     // forward speed held during the flight
  };
  const Path& path() const { return path_; }

  // Launch velocity (shot-frame axes) that reaches `target` in `flightTime` with the bend.
  static Vec3 launchVelocity(Vec3 localStart, Vec3 localTarget, float forward, float bend,
                             float gravity);

 protected:
  Path path_;
  float flightClock_ = 0;
};

template <class ShootT>
class ComputerShooter : public ShootT, public ComputerShooterControl {
 public:
  void awake() override {
    ShootT::awake();
    shared = this;
  }
  ~ComputerShooter() override {
    if (shared == this) shared = nullptr;
  }
  void update() override {
    if (swipeLive()) ShootT::update();
  }
  void fixedUpdate() override {
    ShootT::fixedUpdate();
    bendStep();
  }
  void reset() override {
    ShootT::reset();
    computerShot = false;
  }
  void shoot() override;

 private:
  void bendStep();
};

}  // namespace zd

#include "platform/kick/computer_shooter_impl.h"
