/*
 * Shows or hides a row of players and stands it across the ball's line to the target, facing the
 * ball.
 */
#include "platform/kick/free_kick_wall.h"

#include <cmath>

#include "platform/scene/object.h"

namespace zd {

void FreeKickWall::setOn(bool on) {
  on_ = on;
  for (Object* p : players)
    if (p) p->setActive(on);
}

void FreeKickWall::placeFor(Vec3 ball, Vec3 target) {
  Vec3 d = Vec3{target.x - ball.x, 0, target.z - ball.z}.normalized();
  if (d.sqrLength() == 0) return;
  Vec3 across{d.z, 0, -d.x};
  Vec3 centre = Vec3{ball.x, 0, ball.z} + d * distance;
  // Centres the row: four players at spacing 0.6 stand at -0.9, -0.3, 0.3 and 0.9. A null entry
  // leaves its gap.
  float half = (static_cast<float>(players.size()) - 1) * 0.5f;
  for (std::size_t i = 0; i < players.size(); ++i) {
    if (!players[i]) continue;
    Vec3 p = centre + across * ((static_cast<float>(i) - half) * spacing);
    players[i]->setPosition(Vec3{p.x, players[i]->position().y, p.z});
    players[i]->setRotation(Quat::lookRotation(-d));
  }
}

}  // namespace zd
