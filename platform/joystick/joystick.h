#pragma once
// An on-screen joystick: a round base with a knob that the pointer (touch or mouse) drags.
// Each of its two axes moves a bound object along a world direction at its own speed, so a
// full deflection moves the object `speed` units per second of game time.
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace zd {

class UiElement;
class UiImage;

class Joystick : public Component {
 public:
  struct Axis {
    Object* target = nullptr;  // moved by this axis; nothing moves while null
    Vec3 direction;            // world direction of a positive deflection (unit length)
    float speed = 5;           // units per second at full deflection
    // The stick pushes its target no further than these, measured along `direction`, so a
    // drag cannot walk it out of the play area. Something else may still move it beyond.
    float min = -1e9f;
    float max = 1e9f;
  };
  Axis horizontal{nullptr, {1, 0, 0}, 5};  // knob right moves +x
  Axis vertical{nullptr, {0, 0, 1}, 5};    // knob up moves +z

  UiElement* area = nullptr;  // a press inside it starts a drag; the base when null
  UiImage* base = nullptr;    // the round base; its centre is the stick's rest point
  UiImage* knob = nullptr;    // child of the base, follows the pointer within the base
  float deadZone = 0.08f;     // deflections shorter than this read as 0

  void bind(Object* target);            // both axes
  void setSpeed(float unitsPerSecond);  // both axes

  // Deflection in [-1, 1] per axis, x right, y up; (0, 0) when not dragged.
  Vec2 value() const { return value_; }
  bool dragging() const { return dragging_; }
  // Where the knob rests, in screen pixels (origin bottom left, as the pointer).
  Vec2 restPoint() const;
  // The base radius in pixels: a drag this far from the rest point is a full deflection.
  float radius() const;

  void update() override;
  void onDisable() override;

 private:
  static void push(Axis& axis, float deflection, float dt);
  void follow(Vec2 pointer);
  void release();
  void placeKnob();

  Vec2 value_;
  bool dragging_ = false;
};

}  // namespace zd
