#include "content/level_select.h"

#include <string>

#include "content/menu_style.h"
#include "game/menus/cl_manager.h"
#include "game/menus/load_scene.h"
#include "game/menus/loadingscene.h"
#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "game/progress/records.h"
#include "platform/audio/audio.h"
#include "platform/audio/music.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_grid.h"
#include "platform/ui/ui_pulse.h"

namespace zd::content {

using namespace menu;

namespace {

// Levels count from 0, so the last index plus one is the number of tiles: a last index of 20 gives
// 21.
constexpr int kLevels = progress::kLastReachableLevel + 1;

// The saved value is used as the index of the highest open level, so one is added for display: a
// saved 4 reads "5 / 21".
std::string progressLine() {
  const int open = progress::savedQuest() + 1;
  return std::to_string(open) + " / " + std::to_string(kLevels);
}

}  // namespace

void buildLevelSelect(Scene& s) {
  // The menu backdrop, dimmed so the tiles read well over it.
  Object& loader = s.createObject("BackdropLoader");
  auto* adder = loader.addComponent<loadingscene>();
  adder->levelName = "MenuBackdrop";
  UiLayer& curtain = layer(s, "Curtain", nullptr, -10);
  backdrop(s, "CurtainImage", &curtain.object());
  adder->loadobj = &curtain.object();
  UiLayer& shade = layer(s, "Shade", nullptr, -5);
  image(s, "ShadeImage", &shade.object(), {0, 0, 1, 1}, Color(0.03f, 0.05f, 0.12f, 0.55f))
      .fillScreen = true;

  Object& managerObj = s.createObject("CLManager");
  auto* cl = managerObj.addComponent<CLManager>();
  cl->sound_touch = AudioClips::get("click");
  cl->audioSource = managerObj.addComponent<AudioSource>();
  managerObj.addComponent<MusicCue>()->track = "menu";
  cl->lockImage = &lockTile();
  for (int i = 0; i < kLevels; ++i) cl->levelIcons.push_back(&levelIcon(i));
  auto* nav = managerObj.addComponent<LoadScene>();

  // One layer holds every control, so the keyboard reaches them all; the tiles come first.
  UiLayer& canvas = layer(s, "LevelCanvas", nullptr, 10);
  Object* c = &canvas.object();
  Object& grid = node(s, "LevelTiles", c, {0.045f, 0.27f, 0.91f, 0.66f});
  auto* layout = grid.addComponent<UiGrid>();
  layout->columns = 7;
  layout->rows = 3;
  layout->spacing = 0.04f;
  for (int i = 0; i < kLevels; ++i) {
    const std::string name = "LevelTile" + std::to_string(i);
    UiButton& tile = button(s, name, &grid, {0, 0, 0.1f, 0.1f}, "", Color::clear(), [cl, i] {
      cl->Play_ButtonClickSound();
      cl->setLevel(i);
    });
    // The picture the scene ships with; the controller paints icons and locks over it.
    tile.image = &lockTile();
    tile.labelColor = Color::clear();
    tile.aspect = 1;
    UiImage& glow = image(s, "LevelTileGlow" + std::to_string(i), &tile.object(),
                          {0.1f, 0.045f, 0.8f, 0.8f}, kWhite, 0, &tileGlow());
    glow.object().setActive(false);
    // The best win's stars under the number; read once, nothing changes them on this screen.
    // On a dark pill of their own: the crowd behind the grid would swallow them.
    if (const auto record = progress::readRecord(progress::store(), i)) {
      UiImage& pill = image(s, "LevelTileStarsCard" + std::to_string(i), &tile.object(),
                            {0.2f, 0.8f, 0.6f, 0.19f}, kCard, 0.5f);
      text(s, "LevelTileStars" + std::to_string(i), &pill.object(), {0, 0, 1, 1},
           progress::starsText(record->stars), 0.03f, kGold)
          .hollowStarColor = kStarUnearned;
    }
    auto* pulse = tile.object().addComponent<UiPulse>();
    pulse->glow = &glow;
    pulse->setEnabled(false);
  }
  cl->container = &grid;

  // The top bar: filters, the way back, the count of open levels.
  button(
      s, "AllLevelsButton", c, {0.3f, 0.16f, 0.12f, 0.075f}, "ALL", kGold,
      [cl, nav] {
        cl->Play_ButtonClickSound();
        nav->LoadSceneName("CrazyLevelScene");
      },
      0.03f);
  button(
      s, "FirstLevelsButton", c, {0.44f, 0.16f, 0.12f, 0.075f}, "1 - 8", kGold,
      [cl] {
        cl->Play_ButtonClickSound();
        cl->FirstMode();
      },
      0.03f);
  button(
      s, "LaterLevelsButton", c, {0.58f, 0.16f, 0.12f, 0.075f}, "9 - 21", kGold,
      [cl] {
        cl->Play_ButtonClickSound();
        cl->SecondMode();
      },
      0.03f);
  button(
      s, "BackButton", c, {0.02f, 0.035f, 0.13f, 0.09f}, "\xe2\x86\x90 BACK", kGrey,
      [cl, nav] {
        cl->Play_ButtonClickSound();
        nav->LoadSceneName("MainMenu");
      },
      0.032f);
  text(s, "LevelTitle", c, {0.25f, 0.03f, 0.5f, 0.11f}, "SELECT LEVEL", 0.07f, kWhite);
  UiImage& count = card(s, "LevelProgressCard", c, {0.82f, 0.035f, 0.16f, 0.09f});
  text(s, "LevelProgressCaption", &count.object(), {0.08f, 0.05f, 0.84f, 0.4f}, "UNLOCKED", 0.02f,
       kGrey);
  liveText(s, "LevelProgressText", &count.object(), {0.08f, 0.4f, 0.84f, 0.55f}, progressLine,
           0.036f, kGold);

  // The legend under the grid.
  Object& legend = node(s, "Legend", c, {0.3f, 0.93f, 0.4f, 0.05f});
  image(s, "LegendFootball", &legend, {0.0f, 0.1f, 0.08f, 0.8f}, kWhite, 0, &ballIcon(true))
      .aspect = 1;
  // The words start a clear gap after their icons at any window shape.
  text(s, "LegendFootballText", &legend, {0.1f, 0, 0.4f, 1}, "FOOTBALL", 0.026f, kWhite,
       TextAlign::Left);
  image(s, "LegendTennis", &legend, {0.52f, 0.1f, 0.08f, 0.8f}, kWhite, 0, &ballIcon(false))
      .aspect = 1;
  text(s, "LegendTennisText", &legend, {0.62f, 0, 0.38f, 1}, "FOOT TENNIS", 0.026f, kWhite,
       TextAlign::Left);
}

}  // namespace zd::content
