/*
 * Drives a Joystick with simulated pointer input on a 1000 x 500 screen and checks both the stick
 * and the object it moves. The fixture builds a canvas with a base, a knob inside it and a button
 * over one corner, then binds a target at z = -20. Each test presses, runs frames, and in most
 * cases moves the pointer and runs more, because input takes effect only as frames pass.
 * Horizontal deflection shows up as movement in x and vertical deflection as movement in z.
 */
#include "platform/joystick/joystick.h"

#include <gtest/gtest.h>

#include "platform/core/screen.h"
#include "platform/ui/ui.h"
#include "support/runtime_fixture.h"

namespace zd::test {
namespace {

class JoystickTest : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    Screen::width = 1000;
    Screen::height = 500;
    openScene("Stick", [this](Scene& s) {
      Object& canvas = s.createObject("Canvas");
      canvas.addComponent<UiLayer>();
      // Base: 200 x 200 px with its centre at (200, 350) top-left, so (200, 150) bottom-left.
      stickObj = &s.createObject("Joystick", &canvas);
      auto* base = stickObj->addComponent<UiImage>();
      base->rect = {0.1f, 0.5f, 0.2f, 0.4f};
      base->raycastTarget = true;
      Object& knobObj = s.createObject("Knob", stickObj);
      auto* knob = knobObj.addComponent<UiImage>();
      // Fractions of the base: 0.3 of 200 px puts the knob's left edge at 100 + 60 = 160, and its
      // width is 80. That is the 200 - 40 the knob checks use.
      knob->rect = {0.3f, 0.3f, 0.4f, 0.4f};
      stick = stickObj->addComponent<Joystick>();
      stick->base = base;
      stick->knob = knob;

      Object& cover = s.createObject("Pause", &canvas);
      auto* button = cover.addComponent<UiButton>();
      // Covers x 100 to 150 and, measured from the bottom, y 200 to 250, so a press at (110, 240)
      // is on the button and within the base's rect.
      button->rect = {0.1f, 0.5f, 0.05f, 0.1f};  // over the top-left corner of the base

      target = &s.createObject("Character");
      target->setPosition({0, 0, -20});
    });
    stick->bind(target);
    stick->setSpeed(6);
  }

  static constexpr Vec2 kCentre{200, 150};
  Object* stickObj = nullptr;
  Joystick* stick = nullptr;
  Object* target = nullptr;
};

TEST_F(JoystickTest, RestPointAndRadiusFollowTheBase) {
  EXPECT_FLOAT_EQ(stick->restPoint().x, kCentre.x);
  EXPECT_FLOAT_EQ(stick->restPoint().y, kCentre.y);
  EXPECT_FLOAT_EQ(stick->radius(), 100);
}

TEST_F(JoystickTest, DragMovesTheBoundObjectOnBothAxes) {
  input.press(kCentre);
  frames(1);
  EXPECT_TRUE(stick->dragging());
  input.pointerTo(kCentre + Vec2{60, 80});  // full deflection (0.6, 0.8)
  // Sixty frames make one second, so the expected travel is speed times deflection: 3.6 in x and
  // 4.8 in z. The tolerance of 0.1 is one frame's travel at speed 6.
  frames(60);
  EXPECT_NEAR(target->position().x, 6 * 0.6f, 0.1f);
  EXPECT_NEAR(target->position().z, -20 + 6 * 0.8f, 0.1f);
  EXPECT_FLOAT_EQ(target->position().y, 0);
}

TEST_F(JoystickTest, DeflectionIsClampedToTheBase) {
  input.press(kCentre);
  frames(1);
  input.pointerTo(kCentre + Vec2{-400, 0});
  frames(1);
  EXPECT_FLOAT_EQ(stick->value().x, -1);
  EXPECT_FLOAT_EQ(stick->value().y, 0);
  // The knob sits on the base's rim: half the base to the left of its resting place.
  EXPECT_NEAR(stick->knob->screenRect().x, 200 - 40 - 100, 0.01f);
}

TEST_F(JoystickTest, ReleaseStopsTheObjectAndCentresTheKnob) {
  input.press(kCentre + Vec2{0, 50});
  frames(2);
  input.release();
  // The release is handled in this frame, so the resting position is sampled after it.
  frames(1);
  Vec3 p = target->position();
  frames(30);
  EXPECT_EQ(target->position(), p);
  EXPECT_EQ(stick->value(), Vec2{});
  EXPECT_NEAR(stick->knob->screenRect().x, 200 - 40, 0.01f);
}

TEST_F(JoystickTest, PressesOutsideTheBaseOrOnAButtonAboveItAreIgnored) {
  const Vec2 presses[] = {{700, 150}, {110, 240}};  // far away; on the pause button
  for (Vec2 at : presses) {
    input.press(at);
    frames(1);
    // Sliding onto the base with the pointer already down must not start a drag; only where the
    // press began counts.
    input.pointerTo(kCentre + Vec2{80, 0});
    frames(10);
    EXPECT_FALSE(stick->dragging());
    EXPECT_EQ(target->position(), Vec3(0, 0, -20));
    input.release();
    frames(1);
  }
}

TEST_F(JoystickTest, SmallDeflectionsReadAsZero) {
  // About 4.2 px from the centre, or 0.04 of the 100 px radius.
  input.press(kCentre + Vec2{3, 3});
  frames(10);
  EXPECT_EQ(target->position(), Vec3(0, 0, -20));
}

TEST_F(JoystickTest, SwitchingItOffEndsTheDrag) {
  input.press(kCentre + Vec2{90, 0});
  frames(2);
  // Off and on again with no frame between, while the pointer is still held 90 px out: the held
  // press must not resume the drag.
  stickObj->setActive(false);
  stickObj->setActive(true);
  Vec3 p = target->position();
  frames(10);
  EXPECT_FALSE(stick->dragging());
  EXPECT_EQ(target->position(), p);
}

TEST_F(JoystickTest, EachAxisHasItsOwnSpeedAndTarget) {
  Object& other = rt.scenes().activeScene()->createObject("Other");
  stick->vertical.target = &other;
  stick->vertical.speed = 2;
  stick->horizontal.speed = 4;
  input.press(kCentre);
  frames(1);
  input.pointerTo(kCentre + Vec2{100, 100});  // clamped to (0.707, 0.707)
  frames(60);
  EXPECT_NEAR(target->position().x, 4 * 0.7071f, 0.1f);
  // The vertical axis now moves the other object, so this z keeps its start value.
  EXPECT_FLOAT_EQ(target->position().z, -20);
  EXPECT_NEAR(other.position().z, 2 * 0.7071f, 0.1f);
}

TEST_F(JoystickTest, BoundsStopThePushButNotTheWayBack) {
  stick->horizontal.min = -1;
  stick->horizontal.max = 1;
  input.press(kCentre);
  frames(1);
  input.pointerTo(kCentre + Vec2{100, 0});
  frames(60);
  // Without the bound, one second at speed 4 or more would carry it well past 1.
  EXPECT_FLOAT_EQ(target->position().x, 1);

  target->setPosition({3, 0, -20});  // put outside by something else
  frames(10);
  EXPECT_FLOAT_EQ(target->position().x, 3) << "not pushed further out";
  input.pointerTo(kCentre + Vec2{-100, 0});
  frames(10);
  EXPECT_LT(target->position().x, 3) << "free to come back";
}

}  // namespace
}  // namespace zd::test
