#pragma once
// A headless runtime with the UI module after the scripted input, and helpers to place UI
// elements and to touch the screen at top-left pixel coordinates.
#include "platform/core/screen.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_module.h"
#include "support/runtime_fixture.h"

namespace zd::test {

class UiFixture : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    savedW_ = Screen::width;
    savedH_ = Screen::height;
    Screen::width = 1000;
    Screen::height = 500;
    rt.addModule(&ui);
  }
  void TearDown() override {
    RuntimeFixture::TearDown();
    Screen::width = savedW_;
    Screen::height = savedH_;
  }

  template <class T>
  static T* place(Scene& s, const std::string& name, UiRect r, Object* parent = nullptr) {
    T* e = s.createObject(name, parent).addComponent<T>();
    e->rect = r;
    return e;
  }
  // Input is y-up; the UI is laid out from the top left.
  static Vec2 at(float x, float yFromTop) {
    return {x, static_cast<float>(Screen::height) - yFromTop};
  }
  void pressAt(float x, float y) {
    input.press(at(x, y));
    frames(1);
  }
  void moveTo(float x, float y) {
    input.pointerTo(at(x, y));
    frames(1);
  }
  void release() {
    input.release();
    frames(1);
  }

  UiModule ui;

 private:
  int savedW_ = 0, savedH_ = 0;
};

}  // namespace zd::test
