/*
 * Builds the loading screen from two stored values, the level and the mode, read once at the
 * start. They choose the title, the ball that turns in front of the camera and the tip at the
 * bottom. The fill of one bar image is the shared state: loadsync is given the bar, and the
 * percentage text reads the same fill back, so the number follows the picture.
 */
#include "content/loading.h"

#include <cmath>
#include <string>

#include "content/build_helpers.h"
#include "content/menu_style.h"
#include "game/levels/level_catalogue.h"
#include "game/menus/loadsync.h"
#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "platform/scene/object.h"
#include "platform/ui/turntable.h"

namespace zd::content {

using namespace menu;

namespace {

// Keep the three tip lists equally long. The index range comes from kTennisTips alone, so a
// shorter list would be read past its end and extra entries in a longer one would never show.
constexpr const char* kShootingTips[] = {
    "Swipe up on the ball to shoot. Keep the button down and move it to bend the shot.",
    "A quick, long swipe gives a fast shot. Aim for the corners!",
    "Watch the keeper: shoot to the side he leaves open.",
};
constexpr const char* kKeeperTips[] = {
    "You keep goal: move the keeper along the line with the arrows or the mouse.",
    "Flick towards the ball to dive and stop the shot.",
    "Stay in the middle until the shooter kicks, then move.",
};
constexpr const char* kTennisTips[] = {
    "Walk under the ball: your player kicks it back by itself.",
    "Land the ball in the rival's court to score a point.",
    "Keep to your half - the strip next to the net is out of bounds.",
};

// Level 0 reads "LEVEL 1". The two escaped bytes are a middle dot in UTF-8, and the space after
// them ends the hex escape.
std::string title(int level, bool football) {
  return "LEVEL " + std::to_string(level + 1) +
         (football ? "  \xc2\xb7  FOOTBALL" : "  \xc2\xb7  FOOT TENNIS");
}

}  // namespace

void buildLoading(Scene& s) {
  const int level = progress::store().getInt(progress::kLevelKey);
  // Any stored mode other than football gets the foot tennis title, ball and tips.
  const bool football = progress::store().getInt(progress::kMode) == progress::kModeFootball;

  // A ball turning in the light, over the menu gradient.
  Object& sun = s.createObject("LoadingSun");
  sun.setEulerAngles({40, -30, 0});
  sun.addComponent<Light>()->intensity = 1.15f;
  Object& camObj = s.createObject("LoadingCamera");
  camObj.setPosition({0, 0, -4});
  camObj.lookAt({0, 0, 0});
  auto* cam = camObj.addComponent<Camera>();
  cam->background = Color::rgb(12, 20, 48);
  cam->fieldOfView = 40;
  Material& ballMat = texturedMaterial(football ? "LoadingFootball" : "LoadingTennisBall",
                                       football ? footballTexture() : tennisBallTexture());
  // The camera looks at the origin, so raising the ball by 0.32 puts it above the middle of the
  // screen, clear of the heading and bar below.
  Object& ball = localMeshObject(s, nullptr, "LoadingBall", MeshKind::Sphere, {0, 0.32f, 0},
                                 {1, 1, 1}, &ballMat);
  ball.setEulerAngles({18, 0, 12});
  auto* spin = ball.addComponent<Turntable>();
  spin->degreesPerSecond = 140;

  UiLayer& ui = layer(s, "LoadingCanvas", nullptr, 10);
  Object* c = &ui.object();
  text(s, "LoadingTitle", c, {0.2f, 0.06f, 0.6f, 0.1f}, title(level, football), 0.06f, kWhite);
  text(s, "LoadingHeading", c, {0.2f, 0.62f, 0.6f, 0.06f}, "LOADING", 0.04f, kGold);

  image(s, "LoadingBarTrack", c, {0.25f, 0.7f, 0.5f, 0.045f}, Color(1, 1, 1, 0.14f), 0.5f);
  // Same rect as the track, so the growing fill covers it exactly.
  UiImage& bar = image(s, "LoadingBar", c, {0.25f, 0.7f, 0.5f, 0.045f}, kGreen, 0.5f);
  bar.fillMethod = FillMethod::Horizontal;
  bar.fillAmount = 0;
  UiImage* fill = &bar;
  liveText(
      s, "LoadingPercent", c, {0.25f, 0.75f, 0.5f, 0.05f},
      [fill] {
        // Rounds to the nearest whole number: a fill of 0.996 shows 100%, where a plain cast would
        // show 99%.
        return std::to_string(static_cast<int>(std::lround(fill->fillAmount * 100))) + "%";
      },
      0.03f, kWhite);

  UiImage& tipCard = card(s, "LoadingTipCard", c, {0.2f, 0.83f, 0.6f, 0.11f});
  // The row is looked up in football mode alone. A null row falls through to the shooting tips,
  // because the pointer is tested before keeper is read.
  const FootballRow* row = football ? footballRow(level) : nullptr;
  const auto& tips = !football ? kTennisTips : row && row->keeper ? kKeeperTips : kShootingTips;
  const int n = static_cast<int>(std::size(kTennisTips));
  // The second modulo keeps the index within 0 to 2 for a negative level too: 7 gives 1, and -1
  // gives (-1 + 3) % 3 = 2.
  const std::string tip = std::string("TIP: ") + tips[((level % n) + n) % n];
  text(s, "LoadingTip", &tipCard.object(), {0.04f, 0.1f, 0.92f, 0.8f}, tip, 0.028f, kWhite);

  Object& controller = s.createObject("LoadingController");
  auto* load = controller.addComponent<loadsync>();
  load->levelName = "MainScene";
  load->sliderBar = &bar;
}

}  // namespace zd::content
