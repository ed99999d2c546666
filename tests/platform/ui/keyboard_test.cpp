// Keys move a focus among the buttons of the topmost layer; Enter or Space presses it.
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace zd {
namespace {

// Each button made here appends its name to clicked, so a test can check both which buttons were
// pressed and in what order.
class UiKeyboard : public test::UiFixture {
 protected:
  UiButton* button(Scene& s, const std::string& name, UiRect r, Object* parent) {
    auto* b = place<UiButton>(s, name, r, parent);
    // The name is captured by value because the action runs long after this call's parameter is
    // gone.
    b->onClick = [this, name] { clicked.push_back(name); };
    return b;
  }
  void tap(Key k) {
    input.tapKey(k);
    frames(2);  // down, then up again
  }
  std::string focusName() const {
    // An empty string stands for no focus, so tests can compare names without a null check.
    return ui.focusedButton() ? ui.focusedButton()->object().name : "";
  }
  std::vector<std::string> clicked;
};

TEST_F(UiKeyboard, ArrowsMoveFocusAndEnterPresses) {
  UiButton* locked = nullptr;
  openScene("S", [&](Scene& s) {
    auto* layer = place<UiLayer>(s, "Menu", {});
    // A column of three, a locked fourth under them, and one to the right of the middle.
    button(s, "Play", {0.4f, 0.1f, 0.2f, 0.1f}, &layer->object());
    button(s, "Shop", {0.4f, 0.3f, 0.2f, 0.1f}, &layer->object());
    button(s, "Quit", {0.4f, 0.5f, 0.2f, 0.1f}, &layer->object());
    locked = button(s, "Locked", {0.4f, 0.7f, 0.2f, 0.1f}, &layer->object());
    locked->interactable = false;
    button(s, "Rate", {0.7f, 0.3f, 0.2f, 0.1f}, &layer->object());
  });
  EXPECT_EQ(focusName(), "");
  tap(Key::Enter);
  EXPECT_TRUE(clicked.empty()) << "nothing is focused yet";

  // With nothing focused, the first arrow only picks a starting button, here Play, rather than
  // moving on to Shop.
  tap(Key::Down);
  EXPECT_EQ(focusName(), "Play");
  tap(Key::Down);
  EXPECT_EQ(focusName(), "Shop");
  EXPECT_TRUE(Ui::findButton("Shop")->focused);
  EXPECT_FALSE(Ui::findButton("Play")->focused);
  tap(Key::Right);
  EXPECT_EQ(focusName(), "Rate");
  tap(Key::Left);
  EXPECT_EQ(focusName(), "Shop");
  tap(Key::Down);
  tap(Key::Down);  // the locked one is skipped, so Quit stays
  EXPECT_EQ(focusName(), "Quit");
  tap(Key::Up);
  tap(Key::Up);
  tap(Key::Up);  // nothing above Play
  EXPECT_EQ(focusName(), "Play");

  tap(Key::Enter);
  // Tab goes from Play to Shop, so Space adds Shop after the Play that Enter pressed.
  tap(Key::Tab);
  tap(Key::Space);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Play", "Shop"}));
}

TEST_F(UiKeyboard, FocusStaysOnTheTopmostLayerAndLeavesHiddenButtons) {
  Object* popup = nullptr;
  openScene("S", [&](Scene& s) {
    auto* hud = place<UiLayer>(s, "Hud", {});
    button(s, "Pause", {0.0f, 0.0f, 0.1f, 0.1f}, &hud->object());
    auto* layer = place<UiLayer>(s, "Popups", {});
    layer->sortOrder = 10;
    // Both popup buttons hang from this plain object, so switching it hides or shows them together
    // while their layer stays enabled. With it off, Popups has no button to offer and Tab reaches
    // Pause on the Hud.
    popup = &s.createObject("PausePopup", &layer->object());
    button(s, "Resume", {0.4f, 0.4f, 0.2f, 0.1f}, popup);
    button(s, "Home", {0.4f, 0.6f, 0.2f, 0.1f}, popup);
  });
  popup->setActive(false);
  tap(Key::Tab);
  EXPECT_EQ(focusName(), "Pause");

  popup->setActive(true);
  // The focus is checked after a frame has run with the popup shown.
  frames(1);
  EXPECT_EQ(focusName(), "") << "the focused button is no longer reachable";
  tap(Key::Tab);
  EXPECT_EQ(focusName(), "Resume");
  tap(Key::Tab);
  EXPECT_EQ(focusName(), "Home");
  // Home is the last button of the layer, so Tab wraps round to Resume and never goes down to
  // Pause.
  tap(Key::Tab);
  EXPECT_EQ(focusName(), "Resume");

  popup->setActive(false);
  frames(1);
  EXPECT_EQ(focusName(), "");
  // Hiding the popup does not hand the focus back to Pause, so Enter has nothing to press.
  tap(Key::Enter);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(UiKeyboard, ButtonsUnderABlockingPanelAreSkipped) {
  openScene("S", [&](Scene& s) {
    auto* layer = place<UiLayer>(s, "Canvas", {});
    button(s, "Behind", {0.4f, 0.4f, 0.2f, 0.1f}, &layer->object());
    auto* panel = place<UiImage>(s, "Popup", {0.2f, 0.2f, 0.6f, 0.6f}, &layer->object());
    // The panel spans 0.2 to 0.8 both ways and so covers all of Behind, at 0.4 to 0.6 across and
    // 0.4 to 0.5 down. Ok is the panel's own child, laid out in fractions of it: its left edge is
    // 0.2 + 0.3 * 0.6 = 0.38.
    panel->raycastTarget = true;
    button(s, "Ok", {0.3f, 0.7f, 0.4f, 0.2f}, &panel->object());
  });
  tap(Key::Down);
  EXPECT_EQ(focusName(), "Ok");
  // Ok is the one button within reach, so Tab comes back to it.
  tap(Key::Tab);
  EXPECT_EQ(focusName(), "Ok");
}

}  // namespace
}  // namespace zd
