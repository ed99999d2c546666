#pragma once
// The user's reach drawn on the floor: the hit zone's footprint under the character, lit up
// while the ball is in reach or about to come down inside it.
#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace zd {

class LandingMarker;
class Player;

class ReachCue : public Component {
 public:
  Player* player = nullptr;  // whose zone is drawn; this object is a child of its character
  Object* ball = nullptr;
  LandingMarker* marker = nullptr;
  float ballRadius = 0.25f;
  float warn = 0.6f;  // the cue lights this far before the ball enters the zone
  float floorY = 0;
  Color idle = Color(1, 1, 1, 0.25f);
  Color hot = Color(0.3f, 1, 0.35f, 0.7f);

  void lateUpdate() override;
  bool lit() const { return lit_; }

 private:
  bool lit_ = false;
};

}  // namespace zd
