#pragma once
// What the kick toolkit knows of the game's shooter: its turn slots, its ball and the
// class-wide shot events. The game's swipe shooter derives from this; the computer shooter
// (computer_shooter.h) is built on top of the game's shooter.
#include "platform/core/math.h"
#include "platform/kick/kick_event.h"
#include "platform/scene/component.h"
#include "platform/scene/contact.h"

namespace zd {

class Object;
class Rigidbody;

class ShooterBase : public Component {
 public:
  // The shot events, one list each for the whole run. Toolkit pieces and the game listen here.
  static inline KickEvent<> EventShoot;                           // launch, after velocity and spin
  static inline KickEvent<float> EventChangeSpeedZ;               // new forward speed, each turn
  static inline KickEvent<float> EventChangeBallZ;                // new spot z, each turn
  static inline KickEvent<float> EventChangeBallX;                // new spot x, each turn
  static inline KickEvent<float> EventChangeBallLimit;            // control line, once per scene
  static inline KickEvent<const Contact&> EventOnCollisionEnter;  // every new ball contact
  static inline KickEvent<> EventDidPrepareNewTurn;               // last step of each turn reset

  // Turn slots (after the creation, scene-start and per-frame hooks of Component).
  virtual void goalEvent(bool isGoal, int area) = 0;
  virtual void reset() = 0;
  virtual void reset(float x, float z) = 0;

  // What the toolkit reads of the shot.
  virtual Rigidbody* ballBody() const = 0;
  virtual Object* shotFrame() const = 0;  // local z from the spot towards the goal
  virtual float forwardSpeed() const = 0;
  virtual bool launched() const = 0;
  virtual bool flightDriven() const = 0;  // the turn is live and the flight not yet ended
  // A launch made for the shooter (the computer's shot): sets the world velocity and spin,
  // marks the ball launched without finger control and raises EventShoot.
  virtual void launchWith(Vec3 worldVelocity, Vec3 spin) = 0;

  static void resetEvents() {
    EventShoot.clear();
    EventChangeSpeedZ.clear();
    EventChangeBallZ.clear();
    EventChangeBallX.clear();
    EventChangeBallLimit.clear();
    EventOnCollisionEnter.clear();
    EventDidPrepareNewTurn.clear();
  }
};

}  // namespace zd
