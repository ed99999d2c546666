#pragma once
// Plays a foot-tennis match as a person would: confirms the start popup, then walks the
// character to where the ball will come down on its half. It sees only the screen: object
// positions through the main camera and the UI.
//
// Two players: the expert judges the ball's flight from its exact place on screen, reacts in a
// quarter second and drags the on-screen stick; the novice reads only what a newcomer reads
// (the ball's shadow on the court, the landing marker when the court shows one), reacts 0.4 to
// 0.5 s late, misjudges where to stand by about half a metre and walks with the arrow keys.
#include <array>

#include "platform/core/math.h"

namespace zd {

class Camera;
class Object;
class Player;
class ScriptedInput;
class UiButton;
class UiElement;

enum class TennisStyle { Expert, Novice };

class TennisPilot {
 public:
  explicit TennisPilot(TennisStyle style = TennisStyle::Expert) : style_(style) {}
  TennisStyle style() const { return style_; }

  // Called every frame while the foot-tennis set is on.
  void act(ScriptedInput& input);

  // Where the pilot wants its character this frame (for tests and diagnostics).
  Vec3 goal() const { return goal_; }

 private:
  // A point of the scene as the camera shows it, or false when it is off screen.
  static bool see(const Camera& cam, const Object& obj, Vec3& world);
  // A floor point under a pixel of the screen, or false when the point is off screen.
  static bool seeOnFloor(const Camera& cam, Vec3 world, Vec3& floor);
  Vec3 chooseGoal(Vec3 me, Vec3 ball, Vec3 ballVelocity) const;
  void actExpert(ScriptedInput& input, const Camera& cam, Vec3 mine);
  void actNovice(ScriptedInput& input, const Camera& cam, Vec3 mine);
  void walk(ScriptedInput& input, Vec3 me);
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
  // What the novice read off the screen at one moment.
  struct Glance {
    double time = 0;
    bool ball = false;    // the ball's shadow is on screen, on the court
    Vec3 ballFloor;       // where the shadow lies
    bool marker = false;  // the landing marker is shown
    Vec3 markerFloor;
  };
  void rememberGlance(const Glance& g);
  bool recalled(double delay, Glance& g) const;

  void lookUp();
  bool startShown();
  bool lookedUp_ = false;
  UiButton* start_ = nullptr;
  Object* ball_ = nullptr;
  Player* me_ = nullptr;
  Object* sideL_ = nullptr;
  Object* sideR_ = nullptr;
  Object* base_ = nullptr;
  Object* marker_ = nullptr;
  UiElement* stick_ = nullptr;  // the on-screen stick's base

  double popupSeen_ = -1;  // when the start popup was first seen (real seconds)
  std::array<Sighting, 128> seen_{};
  int seenCount_ = 0;
  int seenNext_ = 0;
  int flightZ_ = 0;  // the direction of the flight being judged, along z and x
  int flightX_ = 0;
  float misjudge_ = 0;  // how far off this flight's guess is, in standard deviations
  Vec3 goal_;
  bool dragging_ = false;

  TennisStyle style_;
  std::array<Glance, 128> glances_{};
  int glanceCount_ = 0;
  int glanceNext_ = 0;
  double reaction_ = 0.45;  // this judgement's delay
  Vec3 error_;              // this judgement's error, on the floor
  bool judged_ = false;     // a judgement of the current marker stands
  Vec3 judgedAt_;           // the marker it was made on
  int shadowZ_ = 0;         // which way the shadow last went along the court
};

}  // namespace zd
