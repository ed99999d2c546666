#pragma once
// A short burst of light where a character kicked: it swells and fades in a fraction of a
// second. The object's mesh is the flash; its material is its own.
#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace zd {

class KickFlash : public Component {
 public:
  float seconds = 0.18f;  // game time
  float size = 0.6f;      // across at the start; it doubles as it fades
  Color color = Color(1, 1, 0.7f, 0.85f);

  void awake() override;
  void update() override;
  void flash(Vec3 at);
  bool showing() const { return left_ > 0; }

 private:
  void look(float age);
  float left_ = 0;
};

}  // namespace zd
