#pragma once
// Shows on the court where the ball will next come down, predicted from its flight, while that
// point lies in the watched area (the user's half). It turns to the in-reach colour when the point lies under the hit zone of the user's character, and shrinks as
// the ball comes down. A ball that would come down beyond the back or a side of the area is
// shown where it leaves it, if it is low enough there to be kicked.
#include <vector>

#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace zd {

class Player;

class LandingMarker : public Component {
 public:
  Object* ball = nullptr;  // with a Rigidbody and a Ball
  float ballRadius = 0.25f;
  float floorY = 0;
  // The watched area of the floor, along x and z.
  float minX = -1e9f, maxX = 1e9f, minZ = -1e9f, maxZ = 1e9f;
  float reachTop = 1e9f;    // a ball leaving the area higher than this is not shown
  std::vector<Player*> players;  // the one switched on is the user's
  Color away = Color::white();
  Color inReach = Color::green();
  float size = 1;  // across, when the ball is a second or more from the floor

  void lateUpdate() override;

  // For the pilot, the tests and the reach cue: whether a landing is shown, and where.
  bool shown() const { return shown_; }
  Vec3 point() const { return point_; }
  bool reachable() const { return reachable_; }

 private:
  void hide();
  bool exitPoint(Vec3 a, Vec3 b, Vec3& out, float& along) const;
  bool shown_ = false;
  bool reachable_ = false;
  Vec3 point_;
};

}  // namespace zd
