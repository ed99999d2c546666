// Presses on the UI belong to the UI: buttons click on press and release over the same
// button, blockers swallow the press, and everything else reaches the game.
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace zd {
namespace {

// Records what the game sees of the pointer, in the game's update.
struct TouchProbe : Component {
  int downs = 0, helds = 0, ups = 0;
  void update() override {
    downs += Input::getMouseButtonDown();
    helds += Input::getMouseButton();
    ups += Input::getMouseButtonUp();
  }
};

class UiPointer : public test::UiFixture {
 protected:
  // Screen 1000x500: "Play" at (100..300, 100..200), a blocking panel at (600..900, 0..250)
  // holding "Inner" at (650..850, 50..100), "Off" (not interactable) at (100..300, 300..400).
  void build() {
    openScene("S", [&](Scene& s) {
      probe = s.createObject("Game").addComponent<TouchProbe>();
      auto* layer = place<UiLayer>(s, "Canvas", {});
      play = place<UiButton>(s, "Play", {0.1f, 0.2f, 0.2f, 0.2f}, &layer->object());
      play->onClick = [this] { ++clicks["Play"]; };
      panel = place<UiImage>(s, "Panel", {0.6f, 0.0f, 0.3f, 0.5f}, &layer->object());
      panel->raycastTarget = true;
      inner = place<UiButton>(s, "Inner", {1.0f / 6, 0.2f, 2.0f / 3, 0.2f}, &panel->object());
      inner->onClick = [this] { ++clicks["Inner"]; };
      off = place<UiButton>(s, "Off", {0.1f, 0.6f, 0.2f, 0.2f}, &layer->object());
      off->interactable = false;
      off->onClick = [this] { ++clicks["Off"]; };
    });
  }
  TouchProbe* probe = nullptr;
  UiButton* play = nullptr;
  UiButton* inner = nullptr;
  UiButton* off = nullptr;
  UiImage* panel = nullptr;
  std::map<std::string, int> clicks;
};

TEST_F(UiPointer, PressesOnUiNeverReachTheGame) {
  build();
  struct Case {
    const char* what;
    float x, y;
    bool gameSees;
  };
  const Case cases[] = {
      {"button", 200, 150, false},
      {"blocking panel", 620, 200, false},
      {"button on the panel", 700, 75, false},
      {"non-interactable button", 200, 350, false},
      {"empty screen", 450, 450, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    probe->downs = probe->helds = probe->ups = 0;
    pressAt(c.x, c.y);
    EXPECT_EQ(Input::state.pointerOverUi, !c.gameSees);
    frames(2);  // held
    // Sliding off the UI while held does not hand the press to the game.
    moveTo(450, 450);
    release();
    EXPECT_EQ(probe->downs, c.gameSees ? 1 : 0);
    EXPECT_EQ(probe->helds, c.gameSees ? 4 : 0);
    EXPECT_EQ(probe->ups, c.gameSees ? 1 : 0);
    frames(1);
    EXPECT_FALSE(Input::state.pointerOverUi);
  }
  EXPECT_TRUE(clicks.empty());  // every press slid off before release
}

TEST_F(UiPointer, ClickNeedsPressAndReleaseOverTheSameButton) {
  build();
  pressAt(200, 150);
  EXPECT_TRUE(clicks.empty()) << "a click waits for the release";
  moveTo(250, 180);  // still on the button
  release();
  EXPECT_EQ(clicks["Play"], 1);

  pressAt(450, 450);  // on the game, released over the button
  moveTo(200, 150);
  release();
  EXPECT_EQ(clicks["Play"], 1);

  pressAt(200, 150);  // from one button to another
  moveTo(700, 75);
  release();
  EXPECT_EQ(clicks["Play"], 1);
  EXPECT_EQ(clicks["Inner"], 0);

  pressAt(700, 75);  // the panel's child, above the panel
  release();
  EXPECT_EQ(clicks["Inner"], 1);

  pressAt(200, 350);
  release();
  EXPECT_EQ(clicks["Off"], 0);
}

TEST_F(UiPointer, ButtonHiddenOrDestroyedWhileHeldDoesNotClick) {
  build();
  pressAt(200, 150);
  play->object().setActive(false);
  frames(1);
  play->object().setActive(true);
  release();
  EXPECT_EQ(clicks["Play"], 0);

  pressAt(700, 75);
  inner->object().scene().destroy(inner->object());
  frames(1);
  release();  // must not touch the destroyed button
  EXPECT_EQ(clicks["Inner"], 0);
  frames(1);
  EXPECT_FALSE(Input::state.pointerOverUi);
}

TEST_F(UiPointer, PressByNameAnswersForShownInteractableButtonsOnly) {
  build();
  struct Case {
    const char* what;
    const char* name;
    std::function<void()> setup;
    bool pressed;
  };
  const Case cases[] = {
      {"shown", "Play", [] {}, true},
      {"unknown name", "Nope", [] {}, false},
      {"not interactable", "Off", [] {}, false},
      {"object off", "Play", [this] { play->object().setActive(false); }, false},
      {"parent off", "Inner", [this] { panel->object().setActive(false); }, false},
      {"component off", "Play", [this] { play->setEnabled(false); }, false},
      {"layer off", "Play",
       [this] { play->object().parent()->getComponent<UiLayer>()->setEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build();
    clicks.clear();
    c.setup();
    EXPECT_EQ(Ui::press(c.name), c.pressed);
    EXPECT_EQ(clicks[c.name], c.pressed ? 1 : 0);
    EXPECT_EQ(Ui::findButton(c.name) != nullptr, c.pressed || std::string(c.name) == "Off");
  }
}

}  // namespace
}  // namespace zd
