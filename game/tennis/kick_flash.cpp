/*
 * A call to flash() places the mesh and starts a countdown in left_; update() runs it down and
 * look() turns the elapsed share into size and fade.
 */
#include "game/tennis/kick_flash.h"

#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace zd {

void KickFlash::awake() { object().meshVisible = false; }

void KickFlash::flash(Vec3 at) {
  object().setPosition(at);
  left_ = seconds;
  object().meshVisible = true;
  look(0);
}

void KickFlash::update() {
  if (left_ <= 0) return;
  left_ -= Time::deltaTime;
  if (left_ <= 0) {
    left_ = 0;
    object().meshVisible = false;
    return;
  }
  look(1 - left_ / seconds);
}

// At age 0.5 the default size of 0.6 becomes 0.9, with half the starting alpha.
void KickFlash::look(float age) {
  const float across = size * (1 + age);
  object().setLocalScale({across, across, across});
  if (auto* mesh = object().getComponent<MeshRenderer>(); mesh && mesh->material) {
    Color c = color;
    c.a = color.a * (1 - age);
    mesh->material->color = c;
  }
}

}  // namespace zd
