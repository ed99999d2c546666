// The overlay draws the shown UI into a real GL window (under Xvfb in CI): checked by reading
// pixels back. Skipped when no display can be opened.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/ui/ui_overlay.h"
#include "tests/platform/ui/ui_fixture.h"

namespace zd {
namespace {

struct Rgb {
  int r, g, b;
};

class UiOverlaySmoke : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("ui", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 400,
                              SDL_WINDOW_OPENGL);
    if (!window) GTEST_SKIP() << "no window: " << SDL_GetError();
    gl = SDL_GL_CreateContext(window);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << SDL_GetError();
    SDL_GL_GetDrawableSize(window, &Screen::width, &Screen::height);
    overlay.initGraphics(window, gl);
  }
  void TearDown() override {
    overlay.shutdownGraphics();
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    UiFixture::TearDown();
  }
  void draw() {
    glViewport(0, 0, Screen::width, Screen::height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    overlay.drawOverlay();
    glFinish();
    pixels.resize(static_cast<std::size_t>(Screen::width) * Screen::height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, Screen::width, Screen::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  // At a fraction of the screen, measured from the top left.
  Rgb px(float fx, float fy) const {
    int x = static_cast<int>(fx * Screen::width), y = static_cast<int>(fy * Screen::height);
    const std::uint8_t* p =
        &pixels[(static_cast<std::size_t>(Screen::height - 1 - y) * Screen::width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  int brightIn(float x0, float y0, float x1, float y1) const {
    int n = 0;
    for (float y = y0; y < y1; y += 1.0f / Screen::height)
      for (float x = x0; x < x1; x += 1.0f / Screen::width) {
        Rgb c = px(x, y);
        n += c.r > 200 && c.g > 200 && c.b > 200;
      }
    return n;
  }

  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  UiOverlay overlay{&ui};
  std::vector<std::uint8_t> pixels;
  Texture tex;
};

TEST_F(UiOverlaySmoke, DrawsImagesFillsTextsAndButtons) {
  // Two rows: blue on top, green at the bottom (texture rows start at the bottom).
  tex.name = "twoRows";
  tex.width = 1;
  tex.height = 2;
  tex.rgba = {0, 255, 0, 255, 0, 0, 255, 255};
  UiText* text = nullptr;
  UiImage* hidden = nullptr;
  openScene("S", [&](Scene& s) {
    auto* layer = place<UiLayer>(s, "Canvas", {});
    Object* root = &layer->object();
    place<UiImage>(s, "Red", {0.05f, 0.1f, 0.3f, 0.3f}, root)->color = Color::red();
    auto* bar = place<UiImage>(s, "Bar", {0.5f, 0.1f, 0.4f, 0.1f}, root);
    bar->color = Color::green();
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    place<UiImage>(s, "Tex", {0.05f, 0.5f, 0.1f, 0.4f}, root)->texture = &tex;
    text = place<UiText>(s, "Title", {0.2f, 0.5f, 0.25f, 0.2f}, root);
    text->text = "GOAL";
    text->fontSize = 0.12f;
    auto* button = place<UiButton>(s, "Play", {0.5f, 0.5f, 0.4f, 0.4f}, root);
    button->label = "PLAY";
    button->color = Color::rgb(255, 196, 0);
    hidden = place<UiImage>(s, "Hidden", {0.0f, 0.0f, 1.0f, 0.05f}, root);
    hidden->object().setActive(false);
  });
  draw();

  Rgb red = px(0.2f, 0.25f);
  EXPECT_GT(red.r, 200);
  EXPECT_LT(red.g + red.b, 40);
  EXPECT_GT(px(0.6f, 0.15f).g, 200) << "filled half of the bar";
  EXPECT_LT(px(0.8f, 0.15f).g, 30) << "empty half of the bar";
  Rgb top = px(0.1f, 0.55f), bottom = px(0.1f, 0.85f);
  EXPECT_GT(top.b, 200);
  EXPECT_LT(top.g, 40);
  EXPECT_GT(bottom.g, 200);
  EXPECT_LT(bottom.b, 40);
  EXPECT_GT(brightIn(0.2f, 0.5f, 0.45f, 0.7f), 50) << "the title's glyphs";
  // Letters, not the boxes they are cut from: a line through the middle of GOAL crosses its
  // strokes (14 edges), not just four blocks (8).
  int edges = 0;
  bool wasBright = false;
  for (float x = 0.2f; x < 0.45f; x += 1.0f / Screen::width) {
    Rgb c = px(x, 0.6f);
    const bool bright = c.r > 200 && c.g > 200 && c.b > 200;
    edges += bright != wasBright;
    wasBright = bright;
  }
  EXPECT_GE(edges, 12) << "GOAL drawn through its atlas";
  EXPECT_EQ(brightIn(0.0f, 0.0f, 1.0f, 0.04f), 0) << "the switched-off strip";
  // The face is the button colour; the bottom edge a darker shade of it.
  Rgb face = px(0.53f, 0.7f), edge = px(0.7f, 0.885f);
  EXPECT_GT(face.r, 200);
  EXPECT_GT(face.g, 150);
  EXPECT_LT(face.b, 80);
  EXPECT_LT(edge.r, face.r - 40);
  EXPECT_GT(edge.r, 80);
  // The label is drawn in its dark colour on the face.
  int dark = 0;
  for (float x = 0.6f; x < 0.8f; x += 0.002f) {
    Rgb c = px(x, 0.68f);
    dark += c.r < 120 && c.g < 100;
  }
  EXPECT_GT(dark, 5);

  text->object().setActive(false);
  draw();
  EXPECT_EQ(brightIn(0.2f, 0.5f, 0.45f, 0.7f), 0);
}

// An unearned star is drawn filled in its own colour, where the hollow sign was laid out: the
// outline alone is too thin to read. Its area matches the earned star's.
TEST_F(UiOverlaySmoke, AHollowStarIsDrawnFilledInItsOwnColour) {
  openScene("S", [&](Scene& s) {
    Object* root = &place<UiLayer>(s, "Canvas", {})->object();
    auto* stars = place<UiText>(s, "Stars", {0.3f, 0.3f, 0.4f, 0.4f}, root);
    stars->text = "\xe2\x98\x85 \xe2\x98\x86";
    stars->fontSize = 0.3f;
    stars->color = Color::rgb(255, 206, 58);
    stars->hollowStarColor = Color::rgb(40, 90, 255);
    stars->shadow = false;
  });
  draw();
  auto count = [&](float x0, float x1, auto match) {
    int n = 0;
    for (float y = 0.3f; y < 0.7f; y += 1.0f / Screen::height)
      for (float x = x0; x < x1; x += 1.0f / Screen::width) n += match(px(x, y));
    return n;
  };
  auto gold = [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 120; };
  auto blue = [](Rgb c) { return c.b > 200 && c.r < 100; };
  const int earned = count(0.3f, 0.5f, gold);
  const int unearned = count(0.5f, 0.7f, blue);
  EXPECT_GT(earned, 500);
  EXPECT_GT(unearned, earned * 8 / 10) << "a filled star, not an outline";
  EXPECT_EQ(count(0.3f, 0.5f, blue), 0) << "the earned star keeps the text's colour";
  EXPECT_EQ(count(0.5f, 0.7f, gold), 0) << "no gold outline around the unearned one";
}

// The atlas is baked once for the stage's height, in a portrait window as in a landscape one
// (a portrait stage is lower than the window, and each frame must not think the bake stale).
TEST_F(UiOverlaySmoke, TheFontsAreBakedOnceForTheStage) {
  for (auto [w, h] : {std::pair{800, 400}, std::pair{300, 600}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    overlay.shutdownGraphics();
    SDL_SetWindowSize(window, w, h);
    SDL_GL_GetDrawableSize(window, &Screen::width, &Screen::height);
    overlay.initGraphics(window, gl);
    const int before = overlay.fonts().bakes();
    for (int i = 0; i < 12; ++i) draw();
    EXPECT_EQ(overlay.fonts().bakes(), before) << "baked again after start-up";
    EXPECT_NEAR(overlay.fonts().bakedHeight(), Ui::stage().h, 1.0f);
  }
}

}  // namespace
}  // namespace zd
