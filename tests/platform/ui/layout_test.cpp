// Layout in fractions of the parent follows the screen size; shown() follows objects and layers.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/ui_portrait_rect.h"
#include "platform/ui/ui_tree.h"
#include "tests/platform/ui/ui_fixture.h"

namespace zd {
namespace {

using test::UiFixture;

class UiLayout : public UiFixture {};

void expectRect(const PixelRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.w, w, 0.01f);
  EXPECT_NEAR(r.h, h, 0.01f);
}

TEST_F(UiLayout, NestedFractionsFollowTheScreen) {
  UiImage* panel = nullptr;
  UiButton* button = nullptr;
  UiImage* icon = nullptr;
  UiText* loose = nullptr;
  UiImage* dim = nullptr;
  openScene("S", [&](Scene& s) {
    auto* layer = place<UiLayer>(s, "Canvas", {});
    panel = place<UiImage>(s, "Panel", {0.25f, 0.2f, 0.5f, 0.6f}, &layer->object());
    button = place<UiButton>(s, "Ok", {0.1f, 0.7f, 0.8f, 0.2f}, &panel->object());
    // A square centred where its rect would be: width follows height.
    icon = place<UiImage>(s, "Icon", {0.0f, 0.0f, 1.0f, 0.5f}, &panel->object());
    icon->aspect = 1;
    // An object without a UiElement between keeps the element on its grandparent's rect.
    Object& group = s.createObject("Group", &panel->object());
    loose = place<UiText>(s, "Label", {0.5f, 0.5f, 0.5f, 0.5f}, &group);
    // A dim reaches the edges of the window, whatever its parent.
    dim = place<UiImage>(s, "Dim", {}, &panel->object());
    dim->fillScreen = true;
  });

  struct Case {
    int w, h;
  };
  for (Case c : {Case{1000, 500}, Case{600, 1200}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Screen::width = c.w;
    Screen::height = c.h;
    // A portrait screen lays the layers out in a 4:3 band across its middle.
    const float W = c.w, H = std::min<float>(c.h, c.w * 0.75f), top = (c.h - H) / 2;
    const float px = 0.25f * W, py = top + 0.2f * H, pw = 0.5f * W, ph = 0.6f * H;
    expectRect(panel->screenRect(), px, py, pw, ph);
    expectRect(button->screenRect(), px + 0.1f * pw, py + 0.7f * ph, 0.8f * pw, 0.2f * ph);
    const float side = 0.5f * ph;
    expectRect(icon->screenRect(), px + (pw - side) / 2, py, side, side);
    expectRect(loose->screenRect(), px + 0.5f * pw, py + 0.5f * ph, 0.5f * pw, 0.5f * ph);
    expectRect(dim->screenRect(), 0, 0, W, static_cast<float>(c.h));
    // Hit tests and drawing use the rects laid out in one walk; they must agree.
    std::vector<UiDrawItem> items;
    UiTree::collect(items);
    ASSERT_EQ(items.size(), 5u);
    for (const UiDrawItem& it : items) {
      SCOPED_TRACE(it.element->object().name);
      PixelRect r = it.element->screenRect();
      expectRect(it.rect, r.x, r.y, r.w, r.h);
    }
    // The kept walk lays its rects out again in a later frame: content may move an element.
    UiTree::shown();
    panel->rect.x += 0.05f;
    frames(1);
    ASSERT_EQ(UiTree::shown().size(), 5u);
    for (const UiDrawItem& it : UiTree::shown()) {
      SCOPED_TRACE(it.element->object().name);
      PixelRect r = it.element->screenRect();
      expectRect(it.rect, r.x, r.y, r.w, r.h);
    }
    expectRect(panel->screenRect(), px + 0.05f * W, py, pw, ph);
    panel->rect.x -= 0.05f;
  }
}

TEST_F(UiLayout, ShownFollowsObjectsComponentsAndLayers) {
  UiLayer* layer = nullptr;
  UiLayer* inner = nullptr;
  UiText* text = nullptr;
  Object* panel = nullptr;
  openScene("S", [&](Scene& s) {
    layer = place<UiLayer>(s, "Canvas", {});
    panel = &s.createObject("Panel", &layer->object());
    inner = place<UiLayer>(s, "Inner", {}, panel);
    text = place<UiText>(s, "Title", {}, &inner->object());
  });
  EXPECT_TRUE(text->shown());
  EXPECT_EQ(Ui::findText("Title"), text);

  panel->setActive(false);
  EXPECT_FALSE(text->shown());
  EXPECT_EQ(Ui::findText("Title"), nullptr);
  panel->setActive(true);

  for (UiLayer* l : {layer, inner}) {
    l->setEnabled(false);
    EXPECT_FALSE(text->shown()) << l->object().name;
    EXPECT_EQ(Ui::findText("Title"), nullptr) << l->object().name;
    l->setEnabled(true);
  }

  text->setEnabled(false);
  EXPECT_FALSE(text->shown());
  EXPECT_EQ(Ui::findText("Title"), nullptr);
}

TEST_F(UiLayout, DrawOrderIsLayerSortThenCreationThenChildren) {
  openScene("S", [&](Scene& s) {
    auto* top = place<UiLayer>(s, "Top", {});
    top->sortOrder = 5;
    auto* a = place<UiButton>(s, "A", {}, &top->object());
    place<UiButton>(s, "A1", {}, &a->object());
    auto* low = place<UiLayer>(s, "Low", {});
    low->sortOrder = -1;
    place<UiButton>(s, "L", {}, &low->object());
    auto* same = place<UiLayer>(s, "Same", {});
    same->sortOrder = 5;
    place<UiButton>(s, "S", {}, &same->object());
    // Made last but a child of A: drawn right after A's other children.
    place<UiButton>(s, "A2", {}, &a->object());
  });
  std::vector<std::string> names;
  for (UiButton* b : Ui::shownButtons()) names.push_back(b->object().name);
  EXPECT_EQ(names, (std::vector<std::string>{"L", "A", "A1", "A2", "S"}));

  // The topmost blocker wins the hit, whatever the creation order.
  ASSERT_NE(Ui::hit(10, 10), nullptr);
  EXPECT_EQ(Ui::hit(10, 10)->object().name, "S");
}

// A portrait place lays out in the whole screen while the window is tall, the element's own
// rect (in its parent) otherwise, following the window as it turns.
TEST_F(UiLayout, APortraitPlaceFollowsTheWindowsTurn) {
  Screen::width = 1000;
  Screen::height = 500;
  UiImage* card = nullptr;
  openScene("S", [&](Scene& s) {
    auto* layer = place<UiLayer>(s, "Canvas", {});
    auto* panel = place<UiImage>(s, "Panel", {0.5f, 0.5f, 0.5f, 0.5f}, &layer->object());
    card = place<UiImage>(s, "Card", {0.0f, 0.0f, 0.5f, 0.5f}, &panel->object());
    card->object().addComponent<UiPortraitRect>()->portrait = {0.1f, 0.0f, 0.8f, 0.1f};
  });
  expectRect(card->screenRect(), 500, 250, 250, 125);
  Screen::width = 500;
  Screen::height = 1000;
  rt.frame(1.0f / 60);
  expectRect(card->screenRect(), 50, 0, 400, 100);
  Screen::width = 1000;
  Screen::height = 500;
  rt.frame(1.0f / 60);
  expectRect(card->screenRect(), 500, 250, 250, 125);
}

}  // namespace
}  // namespace zd
