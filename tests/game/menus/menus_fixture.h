#pragma once
// A headless runtime for the menu controllers: a memory store, scripted input, the UI module,
// links and shares recorded instead of started, and marker scenes to land on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/gameplay.h"
#include "platform/core/screen.h"
#include "platform/scene/object.h"
#include "platform/system/system.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_module.h"
#include "support/runtime_fixture.h"

namespace zd::test {

class MenusFixture : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    rt.addModule(&ui);
  }
  void TearDown() override { RuntimeFixture::TearDown(); }
  // Scenes with nothing but a marker object, to see where a screen leads.
  void markers(const std::vector<std::string>& names) {
    for (const std::string& n : names)
      rt.scenes().registerScene(n, [n](Scene& s) { s.createObject(n + "Marker"); });
  }
  std::string activeScene() {
    Scene* s = rt.scenes().activeScene();
    return s ? s->name() : std::string();
  }
  static bool shown(const Object* o) { return o && o->activeInHierarchy(); }
  static bool shown(const UiLayer* l) {
    return l && l->enabled() && l->object().activeInHierarchy();
  }
  // Frames until `seconds` of game time have passed.
  void runSeconds(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  int linesWith(const std::string& line) const {
    int n = 0;
    for (const std::string& l : Log::captured()) n += l == line ? 1 : 0;
    return n;
  }
  // The scripted Escape key: held for one frame, then let go.
  void tapEscape() {
    input.holdKey(Key::Escape, true);
    frames(1);
    input.holdKey(Key::Escape, false);
    frames(1);
  }

  UiModule ui;
};

}  // namespace zd::test
