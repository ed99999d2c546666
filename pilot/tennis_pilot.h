#pragma once
// Plays a foot-tennis match as a person would: confirms the start popup, then walks the
// character to where the ball will come down on its half. It sees only the screen: object
// positions through the main camera and the UI.
#include <array>

#include "platform/core/math.h"

namespace zd {

class Camera;
class Object;
class Player;
class ScriptedInput;
class UiButton;

class TennisPilot {
 public:
  // Called every frame while the foot-tennis set is on.
  void act(ScriptedInput& input);

  // Where the pilot wants its character this frame (for tests and diagnostics).
  Vec3 goal() const { return goal_; }

 private:
  // A point of the scene as the camera shows it, or false when it is off screen.
  static bool see(const Camera& cam, const Object& obj, Vec3& world);
  Vec3 chooseGoal(Vec3 me, Vec3 ball, Vec3 ballVelocity) const;
  void steer(ScriptedInput& input, Vec3 me);
  void stop(ScriptedInput& input);

  // What the eye saw of the ball, newest last; the pilot acts on a sighting a reaction time old.
  struct Sighting {
    Vec3 pos;
    double time;
  };
  void remember(Vec3 ball);
  bool perceived(Vec3& pos, Vec3& velocity) const;
  void judgeFlight(Vec3 velocity);

  // The scene's objects, looked up once: a pilot lasts one scene, whose objects stay.
  void lookUp();
  bool startShown();
  bool lookedUp_ = false;
  UiButton* start_ = nullptr;
  Object* ball_ = nullptr;
  Player* me_ = nullptr;
  Object* sideL_ = nullptr;
  Object* sideR_ = nullptr;
  Object* base_ = nullptr;

  double popupSeen_ = -1;  // when the start popup was first seen (real seconds)
  std::array<Sighting, 128> seen_{};
  int seenCount_ = 0;
  int seenNext_ = 0;
  int flightZ_ = 0;  // the direction of the flight being judged, along z and x
  int flightX_ = 0;
  float misjudge_ = 0;  // how far off this flight's guess is, in standard deviations
  Vec3 goal_;
  bool dragging_ = false;
};

}  // namespace zd
