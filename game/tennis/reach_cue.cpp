/*
 * Lays a mesh over the player's hit zone on the floor once the frame's updates are done, then
 * colours it by whether the ball can be reached.
 */
#include "game/tennis/reach_cue.h"

#include "game/tennis/landing_marker.h"
#include "game/tennis/player.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace zd {

void ReachCue::lateUpdate() {
  Collider* zone = player ? player->hitZone() : nullptr;
  auto* mesh = object().getComponent<MeshRenderer>();
  if (!zone || !mesh) return;
  // The level may have changed the zone's width; the footprint follows it.
  const Vec3 c = zone->center;
  // Local height cancels the character's own: with floorY 0 and the character at 1, y is -0.985,
  // just above the floor.
  const float y = floorY - player->object().position().y + 0.015f;
  object().setLocalPosition({c.x, y, c.z});
  mesh->size = {zone->size.x, 1, zone->size.z};

  lit_ = (marker && marker->shown() && marker->reachable()) ||
         (ball && player->ballInReach(ball->position(), ballRadius + warn));
  if (mesh->material) mesh->material->color = lit_ ? hot : idle;
}

}  // namespace zd
