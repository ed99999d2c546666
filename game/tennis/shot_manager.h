#pragma once
// The two shots a foot-tennis character can play. The scene stores their values; the
// character's level task overwrites them.
#include "game/tennis/shot.h"
#include "platform/scene/component.h"

namespace zd {

class ShotManager : public Component {
 public:
  Shot topSpin;
  Shot flat;

  void setForces(float topUp, float topHit, float flatUp, float flatHit) {
    topSpin.upForce = topUp;
    topSpin.hitForce = topHit;
    flat.upForce = flatUp;
    flat.hitForce = flatHit;
  }
};

}  // namespace zd
