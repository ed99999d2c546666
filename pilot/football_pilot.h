#pragma once
// Plays a football level as a person would: confirms the start popup, flicks the ball at the
// goal and bends it in shooting levels, moves the keeper in goalkeeper levels. It sees only
// the screen: object positions through the main camera and the UI.
#include "platform/core/math.h"

namespace zd {

class Camera;
class Object;
class ScriptedInput;
class UiButton;

class FootballPilot {
 public:
  // Called every frame while the football set is on.
  void act(ScriptedInput& input);

 private:
  void shoot(ScriptedInput& input, Camera* cam, Vec3 ball);
  void keep(ScriptedInput& input, Camera* cam, Vec3 ball);
  // The scene's objects, looked up once: a pilot lasts one scene, whose objects stay.
  Object* ball();
  Object* keeper();
  bool startShown();

  Object* ball_ = nullptr;
  Object* keeperObj_ = nullptr;
  UiButton* start_ = nullptr;

  enum class Phase { Start, Aim, Swipe, Steer, Wait };
  Phase phase_ = Phase::Start;
  int frame_ = 0;  // frames in the current phase
  bool modeKnown_ = false;
  bool keeper_ = false;   // a goalkeeper level
  Vec2 touch_;            // where the finger went down
  Vec2 finger_;           // where the finger is now
  float bendPixels_ = 0;  // sideways finger travel after the launch
  Vec3 lastBall_;
  int restFrames_ = 0;  // frames the ball has not moved
  // Keeping goal: the ball's last place and step, to read its path.
  Vec3 prevBall_;
  Vec3 prevStep_;
  int tracked_ = 0;
  bool diveArmed_ = false;
  bool dived_ = false;
};

}  // namespace zd
