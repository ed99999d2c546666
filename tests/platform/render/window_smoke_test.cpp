// A real window under Xvfb: draws a frame, saves it as PNG and reads the pixels back.
#include <SDL.h>
#include <gtest/gtest.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/screen.h"
#include "platform/render/assets.h"
#include "platform/render/character_model.h"
#include "platform/render/crowd.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/presenter.h"
#include "platform/render/procedural.h"
#include "platform/render/render_settings.h"
#include "support/runtime_fixture.h"

namespace zd {
namespace {

struct Rgb {
  int r, g, b;
};

// Run twice: the way this machine's driver gets (straight to the window on a software
// rasteriser) and the multisampled offscreen way a GPU gets.
class WindowSmoke : public test::RuntimeFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run to draw";
    RuntimeFixture::SetUp();
    RenderSettings::msaaOnSoftware = GetParam();
    WindowOptions o;
    o.width = 320;
    o.height = 240;
    o.vsync = false;
    o.title = "smoke";
    ASSERT_TRUE(presenter.open(o)) << "a display is set but no GL 3.3 window opened";
    rt.addModule(&presenter);
    shotPath = (std::filesystem::temp_directory_path() /
                ("zd_smoke_" + std::to_string(::getpid()) + ".png"))
                   .string();
  }
  void TearDown() override {
    if (!std::getenv("DISPLAY")) return;
    rt.removeModule(&presenter);
    RuntimeFixture::TearDown();
    presenter.close();
    std::filesystem::remove(shotPath);
  }
  // A camera at the origin looking along +z at a blue sky, and a light.
  static Camera* addCamera(Scene& s) {
    Object& cam = s.createObject("cam");
    Camera* c = cam.addComponent<Camera>();
    c->background = Color::rgb(20, 40, 200);
    Object& sun = s.createObject("sun");
    sun.setEulerAngles({50, 30, 0});
    sun.addComponent<Light>();
    return c;
  }
  static MeshRenderer* addBox(Scene& s, Vec3 pos, float size, Material* m) {
    Object& o = s.createObject("box");
    o.setPosition(pos);
    auto* mr = o.addComponent<MeshRenderer>();
    mr->size = {size, size, size};
    mr->material = m;
    return mr;
  }
  // Draws a frame, saves it and loads the PNG; pixel (x, y) with y from the top.
  void shoot() {
    frames(2);
    ASSERT_TRUE(presenter.saveScreenshot(shotPath));
    int channels = 0;
    unsigned char* data = stbi_load(shotPath.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(data, nullptr);
    pixels.assign(data, data + w * h * 3);
    stbi_image_free(data);
  }
  Rgb at(int x, int y) const {
    const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 3];
    return {p[0], p[1], p[2]};
  }

  Presenter presenter;
  std::string shotPath;
  std::vector<unsigned char> pixels;
  int w = 0, h = 0;
};

TEST_P(WindowSmoke, RedBoxInTheMiddleOnTheBackground) {
  Material red, green;
  red.color = Color::rgb(220, 30, 30);
  green.color = Color::rgb(30, 220, 30);
  openScene("Smoke", [&](Scene& s) {
    addCamera(s);
    addBox(s, {0, 0, 5}, 1.5f, &red);
    // Up and to the left on screen, so a flipped or mirrored picture shows.
    addBox(s, {-2.2f, 1.5f, 5}, 0.6f, &green);
  });
  shoot();
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 240);
  Rgb c = at(160, 120);
  EXPECT_GT(c.r, 120);
  EXPECT_LT(c.g, 80);
  EXPECT_LT(c.b, 80);
  Rgb corner = at(2, h - 3);
  EXPECT_NEAR(corner.r, 20, 3);
  EXPECT_NEAR(corner.g, 40, 3);
  EXPECT_NEAR(corner.b, 200, 3);
  // The green box: centre at about (59, 48) from the top left of a 320x240 picture.
  Rgb g = at(59, 48);
  EXPECT_GT(g.g, 120);
  EXPECT_LT(g.r, 80);
  Rgb mirrored = at(320 - 59, 48), flipped = at(59, 240 - 48);
  EXPECT_LT(mirrored.g, 100);
  EXPECT_LT(flipped.g, 100);
}

TEST_P(WindowSmoke, ScreenshotFailsLoudlyBeforeAFrameOrOnABadPath) {
  EXPECT_FALSE(presenter.saveScreenshot(shotPath));
  EXPECT_FALSE(std::filesystem::exists(shotPath));
  openScene("Empty", [](Scene& s) { addCamera(s); });
  EXPECT_FALSE(presenter.saveScreenshot("/nonexistent-dir/shot.png"));
  EXPECT_TRUE(presenter.saveScreenshot(shotPath));
}

TEST_P(WindowSmoke, ScreenAndPictureFollowAResizedWindow) {
  Material red;
  red.color = Color::rgb(220, 30, 30);
  openScene("Resize", [&](Scene& s) {
    addCamera(s);
    addBox(s, {0, 0, 5}, 1.5f, &red);
  });
  SDL_SetWindowSize(presenter.window(), 400, 300);
  SDL_PumpEvents();
  shoot();
  EXPECT_EQ(Screen::width, 400);
  EXPECT_EQ(Screen::height, 300);
  ASSERT_EQ(w, 400);
  ASSERT_EQ(h, 300);
  EXPECT_GT(at(200, 150).r, 120);
  EXPECT_NEAR(at(2, 2).b, 200, 3);
}

// Boxes of one material are drawn together; each must still land where the camera says.
TEST_P(WindowSmoke, ManyBoxesOfOneMaterialEachLandWhereTheCameraProjectsThem) {
  Material red;
  red.color = Color::rgb(220, 30, 30);
  red.unlit = true;
  Camera* cam = nullptr;
  std::vector<Vec3> centres;
  for (int i = 0; i < 5; ++i) centres.push_back({-2.0f + i, 0.8f * (i % 2) - 0.4f, 6.0f + i});
  openScene("Row", [&](Scene& s) {
    cam = addCamera(s);
    for (Vec3 c : centres) addBox(s, c, 0.4f, &red);
  });
  shoot();
  for (std::size_t i = 0; i < centres.size(); ++i) {
    Vec3 p = cam->worldToScreenPoint(centres[i]);
    Rgb c = at(static_cast<int>(p.x), h - 1 - static_cast<int>(p.y));
    EXPECT_GT(c.r, 200) << "box " << i;
    EXPECT_LT(c.b, 60) << "box " << i;
    if (i + 1 < centres.size()) {
      Vec3 q = cam->worldToScreenPoint((centres[i] + centres[i + 1]) * 0.5f);
      EXPECT_NEAR(at(static_cast<int>(q.x), h - 1 - static_cast<int>(q.y)).b, 200, 3)
          << "between boxes " << i << " and " << i + 1;
    }
  }
}

TEST_P(WindowSmoke, ChangedTexturePixelsShowAfterAVersionBump) {
  Texture tex;
  procedural::plain(tex, Color::rgb(230, 20, 20));
  Material m;
  m.mainTexture = &tex;
  m.unlit = true;
  openScene("Tex", [&](Scene& s) {
    addCamera(s);
    addBox(s, {0, 0, 5}, 2, &m);
  });
  shoot();
  EXPECT_GT(at(160, 120).r, 200);
  procedural::plain(tex, Color::rgb(20, 230, 20));  // bumps the version
  shoot();
  Rgb c = at(160, 120);
  EXPECT_GT(c.g, 200);
  EXPECT_LT(c.r, 40);
}

// A texture kept to its full size on a software rasteriser is still whole (a level missing
// from its sampling would draw it black), close up and far off alike.
TEST_P(WindowSmoke, ATextureWithoutLevelsOnSoftwareShowsNearAndFar) {
  Texture tex;
  procedural::plain(tex, Color::rgb(230, 20, 20));
  tex.softwareMipmaps = false;
  Material m;
  m.mainTexture = &tex;
  m.unlit = true;
  Camera* cam = nullptr;
  openScene("Tex", [&](Scene& s) {
    cam = addCamera(s);
    addBox(s, {0, 0, 5}, 2, &m);
    addBox(s, {3, 1.5f, 60}, 2, &m);
  });
  shoot();
  EXPECT_GT(at(160, 120).r, 200);
  EXPECT_LT(at(160, 120).g, 40);
  Vec3 far = cam->worldToScreenPoint({3, 1.5f, 60});
  Rgb c = at(static_cast<int>(far.x), h - 1 - static_cast<int>(far.y));
  EXPECT_GT(c.r, 200);
  EXPECT_LT(c.g, 40);
}

TEST_P(WindowSmoke, HiddenMeshesAndSwitchedOffObjectsAreNotDrawn) {
  Material red;
  red.color = Color::rgb(220, 30, 30);
  MeshRenderer* box = nullptr;
  openScene("Hide", [&](Scene& s) {
    addCamera(s);
    box = addBox(s, {0, 0, 5}, 1.5f, &red);
  });
  box->object().meshVisible = false;
  shoot();
  EXPECT_NEAR(at(160, 120).r, 20, 3);
  box->object().meshVisible = true;
  box->object().setActive(false);
  shoot();
  EXPECT_NEAR(at(160, 120).r, 20, 3);
}

TEST_P(WindowSmoke, CharacterStandsOnItsFeetFacingTheCamera) {
  Material shirt;
  shirt.color = Color::rgb(250, 210, 0);
  openScene("Person", [&](Scene& s) {
    Camera* cam = addCamera(s);
    cam->object().setPosition({0, 0.9f, -3});
    Object& p = s.createObject("kicker");
    p.setEulerAngles({0, 180, 0});  // facing the camera
    auto* model = p.addComponent<CharacterModel>();
    model->skin = &shirt;
  });
  shoot();
  // The shirt fills the middle of the upper body; above the head is background.
  Rgb chest = at(160, 85);
  EXPECT_GT(chest.r, 150);
  EXPECT_GT(chest.g, 120);
  EXPECT_LT(chest.b, 90);
  EXPECT_NEAR(at(160, 5).b, 200, 3);
}

// The crowd draws with a program, buffers and state of its own (made on first use, whatever
// vertex array is bound then); the meshes drawn with it must come out whole.
TEST_P(WindowSmoke, ACrowdShowsOnItsRowAndLeavesTheMeshesWhole) {
  Material red;
  red.color = Color::rgb(220, 30, 30);
  Crowd* crowd = nullptr;
  Camera* cam = nullptr;
  openScene("Crowd", [&](Scene& s) {
    cam = addCamera(s);
    Object& ball = s.createObject("ball");
    ball.setPosition({-1.5f, 1.2f, 5});
    auto* mr = ball.addComponent<MeshRenderer>();
    mr->mesh = MeshKind::Sphere;
    mr->size = {0.8f, 0.8f, 0.8f};
    mr->material = &red;
    crowd = s.createObject("stand").addComponent<Crowd>();
    CrowdBlock b;
    b.origin = {-1.5f, -0.5f, 6};
    b.along = {0.4f, 0, 0};
    b.seats = 8;
    b.rows = 1;
    b.facing = 180;  // towards the camera
    b.fill = 1;
    crowd->blocks = {b};
    crowd->shirts = {Color::rgb(30, 230, 30)};
  });
  shoot();
  shoot();  // a frame after the crowd's buffers were made
  Vec3 ball = cam->worldToScreenPoint({-1.5f, 1.2f, 5});
  Rgb c = at(static_cast<int>(ball.x), h - 1 - static_cast<int>(ball.y));
  EXPECT_GT(c.r, 90) << "the ball is drawn whole";
  EXPECT_LT(c.b, 80);
  // The chest of the fifth member, whatever its height.
  Vec3 chest = cam->worldToScreenPoint({0.1f, -0.1f, 6});
  Rgb shirt = at(static_cast<int>(chest.x), h - 1 - static_cast<int>(chest.y));
  EXPECT_GT(shirt.g, 120);
  EXPECT_LT(shirt.r, 90);
  EXPECT_LT(shirt.b, 90);
  EXPECT_TRUE(crowd->laidOut());
}

// A row far wider than the view: the runs out of view are left out, and every member in view
// is still drawn at its own seat (each run drawn from its own place in the buffer).
TEST_P(WindowSmoke, ACrowdWiderThanTheViewShowsEveryMemberInView) {
  Crowd* crowd = nullptr;
  Camera* cam = nullptr;
  openScene("Crowd", [&](Scene& s) {
    cam = addCamera(s);
    crowd = s.createObject("stand").addComponent<Crowd>();
    CrowdBlock b;
    b.origin = {-24, -0.5f, 6};
    b.along = {0.4f, 0, 0};
    b.seats = 120;
    b.rows = 1;
    b.facing = 180;
    b.fill = 1;
    crowd->blocks = {b};
    crowd->shirts = {Color::rgb(30, 230, 30)};
  });
  shoot();
  shoot();
  ASSERT_GT(crowd->spans().size(), 5u);
  int seen = 0;
  for (const CrowdMember& m : crowd->members()) {
    Vec3 chest = cam->worldToScreenPoint(m.seat + Vec3{0, 0.4f, 0});
    if (chest.x < 8 || chest.x > w - 8) continue;
    Rgb shirt = at(static_cast<int>(chest.x), h - 1 - static_cast<int>(chest.y));
    EXPECT_GT(shirt.g, 120) << "seat at x " << m.seat.x;
    EXPECT_LT(shirt.b, 90) << "seat at x " << m.seat.x;
    ++seen;
  }
  EXPECT_GT(seen, 15);
}

TEST_P(WindowSmoke, PreparingTheDrawStatesLeavesThePictureAsItWas) {
  Texture* checker = &Assets::texture("SmokeChecker", [](Texture& t) {
    procedural::checker(t, Color::rgb(240, 240, 240), Color::rgb(30, 30, 30), 8, 64);
  });
  Material plain, textured, glass;
  plain.color = Color::rgb(220, 30, 30);
  textured.mainTexture = checker;
  glass.color = Color(0.2f, 0.9f, 0.2f, 0.5f);
  glass.transparent = true;
  openScene("Prepared", [&](Scene& s) {
    addCamera(s);
    addBox(s, {-1.2f, 0, 5}, 1, &plain);
    addBox(s, {1.2f, 0, 5}, 1, &textured);
    addBox(s, {0, 0.2f, 4}, 1, &glass);
  });
  shoot();
  const std::vector<unsigned char> unprepared = pixels;

  // A new window's renderer, prepared a state at a time after its first frame.
  presenter.close();
  WindowOptions o;
  o.width = 320;
  o.height = 240;
  o.vsync = false;
  ASSERT_TRUE(presenter.open(o));
  EXPECT_FALSE(presenter.prepareDraws(100)) << "nothing before the first frame";
  frames(1);
  EXPECT_FALSE(presenter.prepareDraws(0)) << "a budget of nothing still does one, not all";
  int calls = 1;
  while (!presenter.prepareDraws(0) && calls < 100) ++calls;
  EXPECT_LT(calls, 100);
  EXPECT_TRUE(presenter.prepareDraws(0)) << "done stays done";
  shoot();
  EXPECT_TRUE(pixels == unprepared) << "a state the preparing left behind shows in the frame";
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowSmoke, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Multisampled" : "Default"; });

// A software rasteriser gets light and fog per vertex; the picture must stay the per-pixel one
// at a glance. The scene has what that could get wrong: a textured plane running far into the
// fog, a round lit body, a box, and a quad seen from its back.
class LightPaths : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run to draw";
    RuntimeFixture::SetUp();
    shotPath = (std::filesystem::temp_directory_path() /
                ("zd_light_" + std::to_string(::getpid()) + ".png"))
                   .string();
  }
  void TearDown() override {
    if (!std::getenv("DISPLAY")) return;
    RuntimeFixture::TearDown();
    std::filesystem::remove(shotPath);
  }
  // Opens a window the given way, draws the open scene and returns its RGB pixels.
  std::vector<unsigned char> draw(bool perPixel) {
    RenderSettings::pixelLightOnSoftware = perPixel;
    Presenter presenter;
    WindowOptions o;
    o.width = 320;
    o.height = 240;
    o.vsync = false;
    o.title = "light";
    EXPECT_TRUE(presenter.open(o));
    rt.addModule(&presenter);
    frames(2);
    EXPECT_TRUE(presenter.saveScreenshot(shotPath));
    rt.removeModule(&presenter);
    presenter.close();
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(shotPath.c_str(), &w, &h, &channels, 3);
    EXPECT_NE(data, nullptr);
    std::vector<unsigned char> px;
    if (data) px.assign(data, data + w * h * 3);
    stbi_image_free(data);
    return px;
  }
  std::string shotPath;
};

TEST_F(LightPaths, LightPerVertexLooksLikeLightPerPixel) {
  RenderSettings::fogDensity = 0.03f;  // strong enough to tell near from far
  Texture& tex = Assets::texture("light.checker");
  procedural::checker(tex, Color::rgb(90, 170, 70), Color::rgb(60, 130, 50), 8, 64);
  Material ground, ball, box, sign;
  ground.mainTexture = &tex;
  ball.color = Color::rgb(230, 200, 40);
  box.color = Color::rgb(200, 60, 50);
  sign.color = Color::rgb(240, 240, 240);
  openScene("Light", [&](Scene& s) {
    Object& cam = s.createObject("cam");
    cam.setPosition({0, 1.7f, -6});
    cam.lookAt({0, 0.6f, 10});
    cam.addComponent<Camera>()->background = Color::rgb(170, 200, 235);
    Object& sun = s.createObject("sun");
    sun.setEulerAngles({48, -35, 0});
    sun.addComponent<Light>();
    auto add = [&](MeshKind kind, Vec3 pos, Vec3 size, Material* m) {
      Object& o = s.createObject("mesh");
      o.setPosition(pos);
      auto* mr = o.addComponent<MeshRenderer>();
      mr->mesh = kind;
      mr->size = size;
      mr->material = m;
      return &o;
    };
    add(MeshKind::Plane, {0, 0, 20}, {60, 1, 60}, &ground);
    add(MeshKind::Sphere, {1.2f, 1, 3}, {1.6f, 1.6f, 1.6f}, &ball);
    add(MeshKind::Box, {-2, 0.6f, 6}, {1.2f, 1.2f, 1.2f}, &box);
    // Its front faces away from the camera.
    add(MeshKind::Quad, {2.5f, 2, 8}, {4, 3, 1}, &sign)->setEulerAngles({0, 180, 0});
  });
  const std::vector<unsigned char> pixel = draw(true), vertex = draw(false);
  ASSERT_EQ(pixel.size(), vertex.size());
  ASSERT_FALSE(pixel.empty());
  std::vector<int> diff;
  double sum = 0;
  for (std::size_t i = 0; i < pixel.size(); ++i) {
    diff.push_back(std::abs(pixel[i] - vertex[i]));
    sum += diff.back();
  }
  std::sort(diff.begin(), diff.end());
  // The highlight on the ball is softer per vertex; everything else all but matches.
  EXPECT_LT(sum / static_cast<double>(diff.size()), 2.0);
  EXPECT_LE(diff[diff.size() * 99 / 100], 12);
}

}  // namespace
}  // namespace zd
