// The level select: tiles painted from the saved frontier, the choice of a tile after its
// half-second wait, the two filters and the back key.
#include "game/menus/cl_manager.h"

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_grid.h"
#include "platform/ui/ui_pulse.h"
#include "tests/game/menus/menus_fixture.h"

namespace zd::test {
namespace {

// Builds a level select scene with real tiles in a grid. Textures are told apart by name, so a
// check can say which picture a tile shows without comparing pixels.
class LevelSelectTest : public MenusFixture {
 protected:
  static constexpr int kTiles = 21;

  void SetUp() override {
    MenusFixture::SetUp();
    markers({"Loading", "MainMenu"});
    for (int i = 0; i < kTiles; ++i) icons[i].name = "icon" + std::to_string(i);
    lock.name = "lock";
    shipped.name = "shipped";
    rt.scenes().registerScene("CrazyLevelScene", [this](Scene& s) {
      Object& o = s.createObject("CLManager");
      cl = o.addComponent<CLManager>();
      cl->lockImage = &lock;
      for (int i = 0; i < iconCount; ++i) cl->levelIcons.push_back(&icons[i]);
      Object& grid = s.createObject("Tiles");
      grid.addComponent<UiElement>();
      grid.addComponent<UiGrid>();
      // The builder runs on every load of the scene. Without the clear, the buttons of the
      // previous scene would stay at the front of the list and the indices would point to them.
      tiles.clear();
      for (int i = 0; i < kTiles; ++i) {
        Object& t = s.createObject("LevelTile" + std::to_string(i), &grid);
        auto* b = t.addComponent<UiButton>();
        b->image = &shipped;
        Object& glow = s.createObject("Glow" + std::to_string(i), &t);
        glow.setActive(false);
        auto* pulse = t.addComponent<UiPulse>();
        pulse->glow = glow.addComponent<UiImage>();
        // Glow and pulse both start switched off, so a tile found animated was switched on by the
        // level select itself.
        pulse->setEnabled(false);
        tiles.push_back(b);
      }
      cl->container = &grid;
    });
  }
  void openLevelSelect() {
    rt.scenes().loadScene("CrazyLevelScene");
    frames(1);
  }
  const std::string& imageOf(int i) const {
    return tiles[static_cast<std::size_t>(i)]->image->name;
  }

  Texture icons[kTiles];
  Texture lock, shipped;
  // Lower this before opening the scene to leave the later tiles without an icon.
  int iconCount = kTiles;
  CLManager* cl = nullptr;
  std::vector<UiButton*> tiles;
};

// The frontier itself counts as open. With 7 saved, tiles 0 to 7 show their icons and 8 to 20 show
// the lock.
TEST_F(LevelSelectTest, TilesShowTheirIconUpToTheFrontierAndTheLockAbove) {
  for (int frontier : {0, 7, 20}) {
    SCOPED_TRACE(frontier);
    store.setInt("SavedQuest", frontier);
    Log::startCapture();
    openLevelSelect();
    for (int i = 0; i < kTiles; ++i)
      EXPECT_EQ(imageOf(i), i <= frontier ? "icon" + std::to_string(i) : std::string("lock")) << i;
    // The line names the first locked tile, frontier + 1. At frontier 20 there is none, as the
    // last of the 21 tiles is open, so the line must be absent.
    EXPECT_EQ(linesWith("I print is " + std::to_string(frontier + 1)), frontier < 20 ? 1 : 0);
    EXPECT_EQ(Log::captured().back(), std::to_string(frontier));
  }
}

// Three icons cover tiles 0 to 2. Tile 4 is open but has no icon, so it keeps its picture, while
// tile 6 lies above the frontier and takes the lock, which needs no icon.
TEST_F(LevelSelectTest, AnOpenTileWithoutAnIconKeepsThePictureItShipsWith) {
  iconCount = 3;
  store.setInt("SavedQuest", 5);
  openLevelSelect();
  EXPECT_EQ(imageOf(2), "icon2");
  EXPECT_EQ(imageOf(4), "shipped");
  EXPECT_EQ(imageOf(6), "lock");
}

// The animation follows levelKey and not the frontier, so tile 9 glows while it shows the lock.
TEST_F(LevelSelectTest, TheLastChosenTileIsAnimatedEvenWhenAResetLockedIt) {
  store.setInt("SavedQuest", 0);
  store.setInt("levelKey", 9);  // kept by the reset
  openLevelSelect();
  for (int i = 0; i < kTiles; ++i)
    EXPECT_EQ(tiles[static_cast<std::size_t>(i)]->object().getComponent<UiPulse>()->enabled(),
              i == 9)
        << i;
  EXPECT_TRUE(shown(rt.scenes().find("Glow9")));
  EXPECT_EQ(imageOf(9), "lock");
}

TEST_F(LevelSelectTest, ChoosingATileStoresItsSportAndOpensLoadingOnlyWhenUnlocked) {
  struct Case {
    int tile;
    int mode;
    bool opens;
    const char* line;
  };
  // The sport follows from the tile number: 5 and 8 give a multiple of three when one is added and
  // are football. With the frontier at 7, tile 7 is the last that opens and 8 the first that does
  // not.
  const Case cases[] = {{5, 0, true, "This is football level"},
                        {4, 1, true, "This is tennis level"},
                        {7, 1, true, "This is tennis level"},
                        {9, 1, false, "This is tennis level"},
                        {8, 0, false, "This is football level"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    store.setInt("SavedQuest", 7);
    store.setInt("levelKey", 3);
    // Mode starts as the other sport, so the check after the wait proves it was written.
    store.setInt("Mode", 1 - c.mode);
    Log::startCapture();
    openLevelSelect();
    cl->setLevel(c.tile);
    runSeconds(0.4);
    EXPECT_EQ(store.getInt("Mode"), 1 - c.mode) << "nothing before the wait is over";
    // Together with the 0.4 s before, this makes 0.55 s, just past the half-second wait.
    runSeconds(0.15);
    EXPECT_EQ(store.getInt("Mode"), c.mode);
    EXPECT_EQ(linesWith(c.line), 1);
    // A locked tile still stores its sport, but levelKey keeps the old 3 and no scene is loaded.
    EXPECT_EQ(store.getInt("levelKey"), c.opens ? c.tile : 3);
    EXPECT_EQ(linesWith("Level locked"), c.opens ? 0 : 1);
    frames(1);
    EXPECT_EQ(activeScene(), c.opens ? "Loading" : "CrazyLevelScene");
  }
}

TEST_F(LevelSelectTest, FirstModeShowsOnlyTheFirstEightTiles) {
  store.setInt("SavedQuest", 10);
  openLevelSelect();
  cl->FirstMode();
  for (int i = 0; i < kTiles; ++i)
    EXPECT_EQ(tiles[static_cast<std::size_t>(i)]->object().activeSelf(), i < 8) << i;
  EXPECT_EQ(imageOf(9), "icon9");  // hidden, not relocked
  EXPECT_EQ(imageOf(11), "lock");
  EXPECT_EQ(linesWith("8"), 1);
  EXPECT_EQ(linesWith("20"), 1);
}

// What is hidden depends on the frontier. With 4 saved, tiles 0 to 4 go and 5 to 20 stay with the
// lock, so 5, 6 and 7 remain visible although they belong to the first eight.
TEST_F(LevelSelectTest, SecondModeHidesThePlayedFirstEightAndLocksTheRest) {
  store.setInt("SavedQuest", 4);
  openLevelSelect();
  cl->SecondMode();
  for (int i = 0; i < kTiles; ++i) {
    EXPECT_EQ(tiles[static_cast<std::size_t>(i)]->object().activeSelf(), i > 4) << i;
    if (i > 4) {
      EXPECT_EQ(imageOf(i), "lock") << i;
    }
  }
}

TEST_F(LevelSelectTest, HiddenTilesCloseUpInTheGrid) {
  store.setInt("SavedQuest", 4);
  openLevelSelect();
  // Copied before the filter runs, because the grid moves the tiles when some of them are hidden.
  const UiRect first = tiles[0]->rect;
  cl->SecondMode();
  // The grid lays out its children again during a frame, so the new position is read after one.
  frames(1);
  // Tile 5 is now the first one shown and takes the first cell.
  EXPECT_FLOAT_EQ(tiles[5]->rect.x, first.x);
  EXPECT_FLOAT_EQ(tiles[5]->rect.y, first.y);
}

TEST_F(LevelSelectTest, TheBackKeyReturnsToTheMainMenu) {
  store.setInt("SavedQuest", 2);
  openLevelSelect();
  input.holdKey(Key::Escape, true);
  frames(2);
  EXPECT_EQ(activeScene(), "MainMenu");
}

}  // namespace
}  // namespace zd::test
