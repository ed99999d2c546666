/*
 * Turns a pointer drag into a deflection and moves the bound objects with it. Each update first
 * lets a press claim the stick, then follow() or release() sets value_, and push() applies it to
 * both axes in the same frame, so lifting the pointer stops the movement at once. Base and zone
 * rectangles are read afresh on each use, so a changed layout needs no notice here.
 */
#include "platform/joystick/joystick.h"

#include <algorithm>

#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/scene/object.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

// Climbs from the hit element through its parents, so anything drawn beneath the joystick's own
// object counts as part of it.
const UiElement* ownerOf(const UiElement* e, const Joystick& j) {
  for (const Object* o = &e->object(); o; o = o->parent())
    if (o == &j.object()) return e;
  return nullptr;
}

}  // namespace

void Joystick::bind(Object* target) {
  horizontal.target = target;
  vertical.target = target;
}

void Joystick::setSpeed(float unitsPerSecond) {
  horizontal.speed = unitsPerSecond;
  vertical.speed = unitsPerSecond;
}

Vec2 Joystick::restPoint() const {
  const UiElement* b = base ? static_cast<const UiElement*>(base) : area;
  if (!b) return {};
  PixelRect r = b->screenRect();
  // UI rectangles count y from the top: a 200 high base at y 500 on a 1080 high screen rests at
  // 1080 - 600 = 480.
  return {r.x + r.w * 0.5f, static_cast<float>(Screen::height) - (r.y + r.h * 0.5f)};
}

float Joystick::radius() const {
  const UiElement* b = base ? static_cast<const UiElement*>(base) : area;
  if (!b) return 0;
  PixelRect r = b->screenRect();
  return std::min(r.w, r.h) * 0.5f;
}

void Joystick::update() {
  const InputState& in = Input::state;
  if (in.pointerDown && !dragging_) {
    const UiElement* zone = area ? area : static_cast<const UiElement*>(base);
    // Top-left pixels for the UI; the pointer comes bottom-left.
    float px = in.pointer.x, py = static_cast<float>(Screen::height) - in.pointer.y;
    bool inside = zone && zone->shown() && zone->screenRect().contains(px, py);
    // A button or panel drawn over the stick takes the press instead.
    if (inside) {
      const UiElement* top = Ui::hit(px, py);
      // The area is tested by itself because it may sit outside the joystick's object tree.
      inside = !top || ownerOf(top, *this) || top == area;
    }
    if (inside) dragging_ = true;
  }
  if (dragging_) {
    if (in.pointerHeld && !in.pointerUp) {
      follow(in.pointer);
    } else {
      release();
    }
  }

  push(horizontal, value_.x, Time::deltaTime);
  push(vertical, value_.y, Time::deltaTime);
}

void Joystick::push(Axis& axis, float deflection, float dt) {
  if (!axis.target || deflection == 0) return;
  // This is a distance in world units only while direction has unit length.
  const float at = dot(axis.target->position(), axis.direction);
  float step = deflection * axis.speed * dt;
  // Never towards the outside of the range; a target already outside may come back in.
  if (step > 0) step = std::min(step, std::max(0.0f, axis.max - at));
  // With min -4 and the target at -3.9, a step of -0.3 is cut to -0.1.
  if (step < 0) step = std::max(step, std::min(0.0f, axis.min - at));
  if (step != 0) axis.target->translate(axis.direction * step);
}

void Joystick::onDisable() { release(); }

void Joystick::follow(Vec2 pointer) {
  float r = radius();
  // Without a size there is nothing to divide by; the drag stays claimed but reads as zero.
  if (r <= 0) {
    value_ = {};
    return;
  }
  Vec2 d = (pointer - restPoint()) * (1.0f / r);
  float len = d.length();
  // Shortens the vector as a whole to keep its direction: (3, 4) becomes (0.6, 0.8).
  if (len > 1) d = d * (1.0f / len);
  value_ = len < deadZone ? Vec2{} : d;
  placeKnob();
}

void Joystick::release() {
  dragging_ = false;
  value_ = {};
  placeKnob();
}

void Joystick::placeKnob() {
  if (!knob) return;
  // The knob's rect is in fractions of its parent (the base): centre it, then push it out.
  float w = knob->rect.w, h = knob->rect.h;
  float offX = 0, offY = 0;
  if (base) {
    PixelRect b = base->screenRect();
    float r = radius();
    // Converts pixels to a fraction of the base: on a 200 by 100 base the radius is 50, so full
    // right gives 0.25.
    if (b.w > 0) offX = value_.x * r / b.w;
    if (b.h > 0) offY = -value_.y * r / b.h;  // UI y grows downwards
  }
  knob->rect.x = 0.5f - w * 0.5f + offX;
  knob->rect.y = 0.5f - h * 0.5f + offY;
}

}  // namespace zd
