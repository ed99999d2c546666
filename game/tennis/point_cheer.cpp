#include "game/tennis/point_cheer.h"

#include "platform/render/crowd.h"

namespace zd {

void PointCheer::update() {
  if (!points) return;
  // A count that falls is a new match starting: nothing to cheer.
  if (last_ >= 0 && *points > last_ && crowd) crowd->cheer(seconds);
  last_ = *points;
}

}  // namespace zd
